/* Resource ids of the folder browser (folder_browser.cpp, folder_browser.rc). */
#ifndef FOLDER_BROWSER_H
#define FOLDER_BROWSER_H

#define IDD_BROWSER   100
#define IDD_OPTIONS   101

#define IDC_DRIVES    1001   /* owner-drawn combo: the drive picker         */
#define IDC_FOLDERS   1002   /* owner-drawn list: the directory list        */
#define IDC_FILES     1003   /* list view: the folder's files               */
#define IDC_TOOLBAR   1004
#define IDC_STATUS    1005
#define IDC_COLORS    1101   /* owner-drawn combo of the options dialog     */
#define IDC_COLORTEXT 1102

#define IDM_OPEN      2001
#define IDM_BACK      2002
#define IDM_SETTINGS  2003
#define IDM_EXIT      2004
#define IDM_TOOLTIPS  2005

#endif

/* VEZARE runtime library: every family header. */
#ifndef VEZARE_H
#define VEZARE_H
#include "base.h"
#include "mem.h"
#include "lib.h"
#include "str.h"
#include "cvt.h"
#include "fio.h"
#include "con.h"
#include "img.h"
#include "alp.h"
#include "uni.h"
#include "dtr.h"
#include "htm.h"
#include "rsc.h"
#include "odc.h"
#include "dlg.h"
#include "shl.h"
#endif

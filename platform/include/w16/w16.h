// Everything the layer provides.
#pragma once

#include "w16/commdlg.h"
#include "w16/gdi.h"
#include "w16/kernel.h"
#include "w16/mempool.h"
#include "w16/print.h"
#include "w16/resource_table.h"
#include "w16/shell.h"
#include "w16/toolhelp.h"
#include "w16/types.h"
#include "w16/user.h"

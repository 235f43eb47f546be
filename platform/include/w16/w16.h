// Everything the layer provides.
#pragma once

#include "w16/gdi.h"
#include "w16/mempool.h"
#include "w16/types.h"

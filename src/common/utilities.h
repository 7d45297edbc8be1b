// The small routines every window uses: text, values, numbers, dates and settings files.
#pragma once
#include "common/inifile.h"
#include "common/numberutils.h"
#include "common/textutils.h"

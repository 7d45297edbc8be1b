// Precompiled header of the widget kit, the data module and the features: the data layer's
// header and the widget base class.
#pragma once
#include "pch_core.h"
#ifdef __cplusplus
#include <QWidget>
#endif

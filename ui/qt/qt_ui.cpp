#include "ui/qt/qt_ui.h"

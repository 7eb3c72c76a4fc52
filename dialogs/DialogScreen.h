#pragma once
#include "platform/Services.h"

namespace zarven::dialogs {

// The screen a dialog is centred on: `screen` when it has an area, else the first screen (no
// screen given, or a desktop that could not say where its display lies).
platform::Rect ScreenOrFirst(const platform::Rect& screen);

}  // namespace zarven::dialogs

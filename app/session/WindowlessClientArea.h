// A client area with no window behind it: the size the main window gives it
// goes nowhere. The headless runner plays on it.
#pragma once

#include "app/session/UnitKorvane.h"

class WindowlessClientArea final : public ClientArea {
public:
    void SetClientHeight(int32_t) override {}
    void SetClientWidth(int32_t) override {}
};

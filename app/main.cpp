// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "randomsource.h"
#include "unit1.h"

int main(int argc, char *argv[])
{
    // The form keeps a pointer to this generator, so it is declared first and destroyed after the
    // form.
    platform::ClockSeededRandom random;
    platform::Application app(argc, argv);
    TForm1 Form1({ TForm1::defaultNameListPath(), &random });
    Form1.show();
    return app.exec();
}

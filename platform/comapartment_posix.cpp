// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "comapartment.h"

namespace platform {

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

} // namespace platform

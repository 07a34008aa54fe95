#pragma once

#include "devserver/Router.h"

namespace devserver {

// The maker's web pages that the game shows in its web views: the terms of use at
// "/kiyaku/kiyaku.html" and the device-change guide at "/kiyaku/switch.html", short texts of our own.
void registerWebPages(Router& router);

}  // namespace devserver

#pragma once
// Opens a link (the store page) in a new browser tab, without giving that page a handle back
// to the game's tab. Only http and https links are followed; anything else is logged and
// ignored, since a "javascript:" link would run in the game's page.
#include <string>

bool OpenUrl(const std::string& url);

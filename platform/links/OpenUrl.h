#pragma once
// Opens a link (the store page) outside the game. Only http and https links are followed;
// anything else is logged and ignored (a "javascript:" link would run in the game's page).
//   desktop: the user's browser through xdg-open, the link as one argument, never a shell;
//   web: a new tab, without giving that page a handle back to the game's tab.
#include <string>

bool OpenUrl(const std::string& url);

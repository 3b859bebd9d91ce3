#pragma once
// Opens a link (the store page) in the user's browser through xdg-open. Only http and https
// links are followed; the link goes to xdg-open as one argument, never through a shell.
#include <string>

bool OpenUrl(const std::string& url);

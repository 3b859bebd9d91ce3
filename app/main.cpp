// Lifter: the desktop game, or with --headless the automation driver.
#include <iostream>

#include "app/headless/HeadlessDriver.h"
#include "app/driver/LaunchOptions.h"
#include "engine/Log.h"

#ifdef LIFTER_WITH_DESKTOP
#include "app/desktop/Desktop.h"
#endif

int main(int argc, char** argv) {
  LaunchOptions options;
  std::string error;
  if (!options.Parse(argc, argv, &error)) {
    std::cerr << "lifter: " << error << "\n" << LaunchOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << LaunchOptions::Usage();
    return 0;
  }
#ifdef LIFTER_WITH_DESKTOP
  if (!options.headless) return RunDesktop(options);
#else
  if (!options.headless) std::cerr << "lifter: this build has no window; running the headless driver\n";
#endif
  return RunHeadless(options, std::cin, std::cout);
}

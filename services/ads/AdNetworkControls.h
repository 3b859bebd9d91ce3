#pragma once
// What the automation driver may steer in an ad network that allows it (the local house-ad
// network does): fill on or off, the outcome of the next shows, its loaded state. The driver
// finds it on the installed SDK (MediationSdk::Current). Main thread only.
#include <string>

class IAdNetworkControls {
 public:
  enum class NextShow { Complete, Skip, Fail };

  virtual ~IAdNetworkControls() = default;
  // Off: loaded ads are dropped and every load fails with "no fill" until it is on again.
  virtual void SetFill(bool on) = 0;
  // The next show (of either format) ends this way at once, without being drawn: watched to
  // the end, closed early, or failing to display. Queued, one per show.
  virtual void ScriptNextShow(NextShow outcome) = 0;
  // One line: fill and the state of each format, e.g.
  // "fill=on interstitial=loaded rewarded=loading banner=shown".
  virtual std::string StateLine() = 0;
  // Waits, at most `maxSeconds` of real time, until the network has no work that is due now
  // (results it owes have been delivered). True when it is idle.
  virtual bool Settle(double maxSeconds) = 0;
};

/*
 * Builds one SVG page as a string, with three panels stacked on a fixed-width canvas, plus a
 * helper that turns seconds into short text. An Axis maps data values to pixels, and the drawing
 * helpers append markup to one shared stream, so the order of calls is the painting order: frame
 * first, then grid, then data, then the markers for the aims. The first two panels share one
 * logarithmic time axis and draw a line per run, while the third turns time vertical and condenses
 * the runs into quantiles per dumbbell. Nothing is kept between calls except the constant tables
 * of labels.
 */
#include "tools/sim/Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr int kWidth = 1000;
constexpr int kLeft = 90, kRight = 30;
constexpr int kPanelHeight = 300, kGap = 80, kTop = 70;

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Goes character by character, so the ampersand of an inserted entity is not escaped again. Quotes
// pass through unchanged, so the result suits text between tags, not attribute values.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// A seed's colour: hues spread around the wheel.
std::string Colour(std::size_t i, std::size_t n) {
  // With 4 seeds the hues are 210, 300, 30 and 120. The index and count fix the colour, so both
  // line panels must pass the same pair for a seed to look the same in each. The max avoids
  // dividing by zero when there are no runs.
  const double hue = std::fmod(360.0 * double(i) / double(std::max<std::size_t>(n, 1)) + 210.0, 360.0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "hsl(%.0f,65%%,42%%)", hue);
  return buf;
}

// Maps lo to pixel a and hi to pixel b. Vertical axes pass the panel's bottom as a, because SVG's
// y grows downwards. A log axis needs lo above zero, and both kinds need hi different from lo. For
// example, with lo 1, hi 10000, a 90 and b 970, the value 100 lands at 90 + 880 * 2 / 4 = 530.
struct Axis {
  double lo, hi;
  bool log;
  double a, b;  // pixel range
  double At(double v) const {
    if (log) {
      // Zero has no logarithm, so anything below lo is drawn on the axis edge. The linear branch
      // does not clamp.
      v = std::max(v, lo);
      return a + (b - a) * (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
    }
    return a + (b - a) * (v - lo) / (hi - lo);
  }
};

std::string PowerLabel(double v) {
  static const char* names[] = {"1", "10", "100", "1K", "10K", "100K", "1M", "10M", "100M", "1B"};
  // Rounds to the nearest exponent, so the label is right only for powers of ten, as LogYAxis
  // passes when its axis starts at one. Exponents from 10 up read like 1e10.
  const int e = int(std::lround(std::log10(v)));
  if (e >= 0 && e < 10) return names[e];
  return "1e" + std::to_string(e);
}

// Time ticks that read well on a log axis.
const std::vector<std::pair<double, const char*>>& TimeTicks() {
  static const std::vector<std::pair<double, const char*>> ticks = {
      {1, "1 s"},     {10, "10 s"},   {60, "1 min"}, {600, "10 min"}, {3600, "1 h"},  {6 * 3600, "6 h"},
      {86400, "1 d"}, {3 * 86400, "3 d"}, {604800, "1 w"}, {2 * 604800, "2 w"}, {4 * 604800, "4 w"}};
  return ticks;
}

// The background rectangle is filled, so this must come before the panel's grid and lines or it
// would paint over them.
void Frame(std::ostringstream& o, int top, const std::string& title, const std::string& yLabel) {
  o << "<rect x='" << kLeft << "' y='" << top << "' width='" << kWidth - kLeft - kRight << "' height='"
    << kPanelHeight << "' fill='#fbfbfd' stroke='#889'/>\n";
  o << "<text x='" << kLeft << "' y='" << top - 12 << "' font-size='17' font-weight='bold'>" << Escape(title)
    << "</text>\n";
  o << "<text transform='translate(22," << top + kPanelHeight / 2 << ") rotate(-90)' text-anchor='middle' "
       "font-size='14'>"
    << Escape(yLabel) << "</text>\n";
}

void TimeAxis(std::ostringstream& o, const Axis& x, int top, bool labels) {
  for (const auto& [v, name] : TimeTicks()) {
    if (v < x.lo || v > x.hi) continue;
    const double px = x.At(v);
    o << "<line x1='" << Num(px) << "' y1='" << top << "' x2='" << Num(px) << "' y2='" << top + kPanelHeight
      << "' stroke='#dde' />\n";
    if (labels)
      o << "<text x='" << Num(px) << "' y='" << top + kPanelHeight + 18 << "' text-anchor='middle' font-size='13'>"
        << name << "</text>\n";
  }
}

void LogYAxis(std::ostringstream& o, const Axis& y, int top) {
  // The small slack keeps the top grid line if hi or the repeated multiplication is off by a
  // rounding error.
  for (double v = y.lo; v <= y.hi * 1.0001; v *= 10) {
    const double py = y.At(v);
    o << "<line x1='" << kLeft << "' y1='" << Num(py) << "' x2='" << kWidth - kRight << "' y2='" << Num(py)
      << "' stroke='#e4e4ee' />\n";
    o << "<text x='" << kLeft - 8 << "' y='" << Num(py + 4) << "' text-anchor='end' font-size='12'>" << PowerLabel(v)
      << "</text>\n";
  }
  (void)top;
}

// A step line through the points where the value changes (flat until each change), and the
// last point: a timeline of thousands of rows draws with a few dozen.
template <class ToY>
void Steps(std::ostringstream& o, const Axis& x, const std::vector<double>& t, const std::vector<double>& v, ToY y) {
  // Times 0, 5, 9, 20 with values 1, 1, 2, 2 give a start at 1 s, nothing at 5, a riser from 1 to
  // 2 at 9, and a flat run to 20. v needs an entry for each one in t.
  for (std::size_t k = 0; k < t.size(); ++k) {
    const bool change = k == 0 || v[k] != v[k - 1];
    if (!change && k + 1 != t.size()) continue;
    const double px = x.At(std::max(t[k], 1.0));
    if (k > 0) o << Num(px) << "," << Num(y(v[k - 1])) << " ";
    o << Num(px) << "," << Num(y(v[k])) << " ";
  }
}

// Takes a copy because it sorts. The list must not be empty, since size() - 1 would wrap around.
// It interpolates between neighbours: for 10, 20, 40, 80 and q 0.25 the position is 0.75, giving
// 10 * 0.25 + 20 * 0.75 = 17.5.
double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double pos = q * double(v.size() - 1);
  const std::size_t i = std::size_t(pos);
  const double f = pos - double(i);
  return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

}  // namespace

std::string HumanDuration(double s) {
  char buf[32];
  if (s < 0) return "-";
  // Each unit is kept until two of the next, so 90 seconds reads "90 s" and not "1.5 min".
  if (s < 120) std::snprintf(buf, sizeof buf, "%.0f s", s);
  else if (s < 2 * 3600) std::snprintf(buf, sizeof buf, "%.1f min", s / 60);
  else if (s < 2 * 86400) std::snprintf(buf, sizeof buf, "%.1f h", s / 3600);
  else std::snprintf(buf, sizeof buf, "%.1f d", s / 86400);
  return buf;
}

std::string PlotSvg(const std::string& title, const std::vector<PlotRun>& runs, int dumbbells, double span,
                    const std::vector<PlotAim>& aims) {
  const int height = kTop + 3 * kPanelHeight + 2 * kGap + 70;
  std::ostringstream o;
  o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << height << "' viewBox='0 0 "
    << kWidth << " " << height << "' font-family='DejaVu Sans, sans-serif'>\n";
  o << "<rect width='100%' height='100%' fill='white'/>\n";
  o << "<text x='" << kLeft << "' y='32' font-size='22' font-weight='bold'>" << Escape(title) << "</text>\n";

  // The floor of 10 keeps the log range from shrinking to nothing on a very short span.
  const Axis x{1, std::max(span, 10.0), true, double(kLeft), double(kWidth - kRight)};

  // 1. Progress: gain per lift.
  double gmax = 10;
  for (const PlotRun& r : runs)
    for (double g : r.gain) gmax = std::max(gmax, g);
  // Rounds up to a whole decade so the top grid line is the frame's edge: a largest gain of 2300
  // gives 10000. Starting gmax at 10 guarantees at least one decade.
  const double ghi = std::pow(10.0, std::ceil(std::log10(gmax)));
  int top = kTop;
  Frame(o, top, "Progress: gain per lift (power per lift x earn bonus), log scales", "gain per lift");
  const Axis yg{1, ghi, true, double(top + kPanelHeight), double(top)};
  LogYAxis(o, yg, top);
  TimeAxis(o, x, top, true);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const PlotRun& r = runs[i];
    o << "<polyline fill='none' stroke='" << Colour(i, runs.size()) << "' stroke-width='1.6' stroke-opacity='0.8' points='";
    Steps(o, x, r.t, r.gain, [&](double v) { return yg.At(std::max(v, 1.0)); });
    o << "'/>\n";
  }

  // 2. Best dumbbell over time.
  top += kPanelHeight + kGap;
  Frame(o, top, "Best dumbbell over time (one line a seed; diamonds: the pacing aims)", "best dumbbell");
  const Axis yb{0, double(std::max(dumbbells, 2)), false, double(top + kPanelHeight), double(top)};
  for (int d = 0; d <= dumbbells; d += 5) {
    const double py = yb.At(d);
    o << "<line x1='" << kLeft << "' y1='" << Num(py) << "' x2='" << kWidth - kRight << "' y2='" << Num(py)
      << "' stroke='#e4e4ee' />\n<text x='" << kLeft - 8 << "' y='" << Num(py + 4)
      << "' text-anchor='end' font-size='12'>" << d << "</text>\n";
  }
  TimeAxis(o, x, top, true);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const PlotRun& r = runs[i];
    o << "<polyline fill='none' stroke='" << Colour(i, runs.size()) << "' stroke-width='1.6' stroke-opacity='0.8' points='";
    Steps(o, x, r.t, r.best, [&](double v) { return yb.At(v); });
    o << "'/>\n";
  }
  for (const PlotAim& a : aims) {
    if (a.seconds > x.hi) continue;
    const double px = x.At(a.seconds), py = yb.At(a.dumbbell);
    // The path starts 8 pixels above the point and goes round it, so the diamond is centred on the
    // aim.
    o << "<path d='M" << Num(px) << "," << Num(py - 8) << " l8,8 l-8,8 l-8,-8 z' fill='none' stroke='#c0392b' "
      << "stroke-width='2'/>\n<text x='" << Num(px + 11) << "' y='" << Num(py - 6) << "' font-size='12' fill='#c0392b'>"
      << Escape(a.label) << "</text>\n";
  }

  // 3. Time to each dumbbell, over the seeds.
  top += kPanelHeight + kGap;
  Frame(o, top, "Time to each dumbbell, " + std::to_string(runs.size()) +
                    " seeds: range (line), middle half (box), median (dot)",
        "time");
  const Axis yt{1, std::max(span, 10.0), true, double(top + kPanelHeight), double(top)};
  for (const auto& [v, name] : TimeTicks()) {
    if (v < yt.lo || v > yt.hi) continue;
    const double py = yt.At(v);
    o << "<line x1='" << kLeft << "' y1='" << Num(py) << "' x2='" << kWidth - kRight << "' y2='" << Num(py)
      << "' stroke='#e4e4ee' />\n<text x='" << kLeft - 8 << "' y='" << Num(py + 4)
      << "' text-anchor='end' font-size='12'>" << name << "</text>\n";
  }
  // Half a slot of margin at each end keeps the outer boxes inside the frame. With 11 dumbbells
  // there are ten slots of 88 pixels, and dumbbell 2 sits at 134.
  const Axis xd{1.5, double(dumbbells) + 0.5, false, double(kLeft), double(kWidth - kRight)};
  for (int d = 2; d <= dumbbells; ++d) {
    const double px = xd.At(d);
    o << "<text x='" << Num(px) << "' y='" << top + kPanelHeight + 18 << "' text-anchor='middle' font-size='12'>" << d
      << "</text>\n";
    std::vector<double> times;
    // A reached list that is too short counts as never, just like a negative time.
    for (const PlotRun& r : runs)
      if (d < int(r.reached.size()) && r.reached[d] >= 0) times.push_back(std::max(r.reached[d], 1.0));
    // Quantile cannot take an empty list, so a dumbbell that no seed reached shows just its
    // number.
    if (times.empty()) continue;
    const double lo = Quantile(times, 0), q1 = Quantile(times, 0.25), med = Quantile(times, 0.5),
                 q3 = Quantile(times, 0.75), hi = Quantile(times, 1);
    o << "<line x1='" << Num(px) << "' y1='" << Num(yt.At(lo)) << "' x2='" << Num(px) << "' y2='" << Num(yt.At(hi))
      << "' stroke='#456' stroke-width='1.5'/>\n";
    // Later times lie higher, so q3 is the box's top edge. The one-pixel minimum keeps the box
    // visible when the seeds agree.
    o << "<rect x='" << Num(px - 7) << "' y='" << Num(yt.At(q3)) << "' width='14' height='"
      << Num(std::max(1.0, yt.At(q1) - yt.At(q3))) << "' fill='#9ec5e8' stroke='#456'/>\n";
    o << "<circle cx='" << Num(px) << "' cy='" << Num(yt.At(med)) << "' r='3.5' fill='#1f3a5a'/>\n";
    // The quantiles cover just the seeds that got there, so the fraction tells the reader that
    // slower runs are left out.
    if (times.size() < runs.size())
      o << "<text x='" << Num(px) << "' y='" << top + 14 << "' text-anchor='middle' font-size='10' fill='#a33'>"
        << times.size() << "/" << runs.size() << "</text>\n";
  }
  for (const PlotAim& a : aims) {
    if (a.seconds > yt.hi || a.dumbbell > dumbbells) continue;
    const double px = xd.At(a.dumbbell), py = yt.At(a.seconds);
    o << "<path d='M" << Num(px) << "," << Num(py - 8) << " l8,8 l-8,8 l-8,-8 z' fill='none' stroke='#c0392b' "
      << "stroke-width='2'/>\n";
  }
  o << "<text x='" << (kLeft + kWidth - kRight) / 2 << "' y='" << top + kPanelHeight + 40
    << "' text-anchor='middle' font-size='14'>dumbbell (a red a/b over one: only a of the b seeds got there)</text>\n";
  o << "</svg>\n";
  return o.str();
}

/*
 * Computes the moving box of an animation and the clock that plays it. AnimationSettings maps
 * slots to channels, OffsetsForStep turns one sample row into corner offsets, and BoxCorners adds
 * them to the box at rest; all three tables of corners share one numbering. PlaybackClock supplies
 * the step to show.
 */
#include "core/counting/BoxAnimation.h"

#include <algorithm>

void AnimationSettings::AssignSlot(int choice, int channel) {
  // Choices 1 to 24 run through x, y and z in eights, so 10 sets y[1]; others change nothing.
  if (choice >= 1 && choice <= 8) x[static_cast<std::size_t>(choice - 1)] = channel;
  else if (choice >= 9 && choice <= 16) y[static_cast<std::size_t>(choice - 9)] = channel;
  else if (choice >= 17 && choice <= 24) z[static_cast<std::size_t>(choice - 17)] = channel;
}

BoxOffsets OffsetsForStep(const AnimationSettings& s, const double* row, int channelCount, BoxLocks locks) {
  // Channels count from 1 and row[0] is not used, so `row` needs channelCount + 1 entries. An
  // unassigned channel or null row gives 0.
  auto v = [&](int c) { return row && c >= 1 && c <= channelCount ? row[c] : 0.0; };
  BoxOffsets o;
  const double x1 = v(s.x[0]);
  const double y1 = v(s.y[0]), y2 = v(s.y[1]), y6 = v(s.y[5]);
  const double z1 = v(s.z[0]), z2 = v(s.z[1]);
  const double m = (y1 + y6) / 2.0;
  o.z.fill(x1);
  // Corners one above the other (0 and 3, 1 and 2, 4 and 7, 5 and 6) share an offset.
  o.x = {y1, y2, y2, y1, m, y6, y6, m};
  o.y = {z1, z2, z2, z1, z1, z2, z2, z1};
  // Locks go by slot name, not by box axis: the x slots drive o.z.
  if (locks.x) o.z.fill(0.0);
  if (locks.y) o.x.fill(0.0);
  if (locks.z) o.y.fill(0.0);
  return o;
}

std::array<BoxPoint, 8> BoxCorners(double w, double l, double h, const BoxOffsets& o) {
  static constexpr int kSigns[8][3] = {{1, 1, 1},  {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},
                                       {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};
  std::array<BoxPoint, 8> c;
  for (std::size_t k = 0; k < 8; ++k)
    c[k] = {o.x[k] + kSigns[k][0] * w / 2.0, o.y[k] + kSigns[k][1] * h / 2.0, o.z[k] + kSigns[k][2] * l / 2.0};
  return c;
}

// Each pair differs in exactly one sign of kSigns; renumbering corners breaks this.
const std::array<std::array<int, 2>, 12> kBoxEdges = {{{0, 1}, {0, 3}, {0, 4}, {5, 6}, {5, 1}, {5, 4},
                                                       {1, 2}, {2, 3}, {2, 6}, {6, 7}, {7, 3}, {7, 4}}};

double SpeedForSlider(int position, double current) {
  static constexpr double kSpeeds[10] = {0.1, 0.3, 0.5, 0.7, 1.0, 2.0, 4.0, 6.0, 8.0, 10.0};
  return position >= 1 && position <= 10 ? kSpeeds[position - 1] : current;
}

PlaybackClock::PlaybackClock(std::int64_t recordSteps, std::uint64_t fileSamples) {
  const std::int64_t samples = fileSamples > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(fileSamples);
  // At least 1, which SetPosition's clamp relies on; 500 steps over 300 samples become 300.
  m_steps = std::max<std::int64_t>(1, recordSteps > 0 ? std::min(recordSteps, samples) : samples);
}

void PlaybackClock::Faster() {
  // May pass kMaxSpeed by less than 5, hence SetSpeed's upper limit.
  if (m_speed < kMaxSpeed) m_speed += 5.0;
}

void PlaybackClock::Slower() {
  if (m_speed > 1.0) m_speed -= 5.0;
  m_speed = std::max(m_speed, kMinSpeed);
}

void PlaybackClock::SetSpeed(double speed) { m_speed = std::clamp(speed, kMinSpeed, kMaxSpeed + 5.0); }

void PlaybackClock::SetPosition(std::int64_t step) {
  m_position = static_cast<double>(std::clamp<std::int64_t>(step, 1, m_steps));
}

std::int64_t PlaybackClock::Advance() {
  m_position += m_speed;
  // The position keeps fractions, so at speed 0.5 a step takes two calls. Reaching the last step
  // restarts at 1.
  if (m_position >= static_cast<double>(m_steps)) m_position = 1.0;
  return Step();
}

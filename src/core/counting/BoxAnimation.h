#pragma once
// The box animation of a time-history file: a box of entered width, length and height whose
// eight corners move with channels assigned to displacement slots "X1".."X8", "Y1".."Y8",
// "Z1".."Z8", played step by step. Only the slots X1, Y1, Y2, Y6, Z1 and Z2 move the box:
// X1 shifts it along its length, Y1/Y2/Y6 shear it across, Z1/Z2 lift its ends. These are the
// pieces without a window: the settings, the corner offsets of one step, the box's corners
// and edges, and the playback clock.
#include <array>
#include <cstdint>
#include <string>

struct AnimationSettings {
  std::array<int, 8> x{}, y{}, z{};  // channel of each slot, 0 = none
  double width = 70.0;
  double length = 120.0;
  double height = 70.0;
  std::int64_t stepCount = 0;  // the last sample of the file record's range
  std::string file;            // the time-history file to play
  int formatCode = 0;

  // Assigns `channel` to the slot of a slot-list choice: 1..8 X1..X8, 9..16 Y1..Y8,
  // 17..24 Z1..Z8; 0 ("-") and anything else assign nothing.
  void AssignSlot(int choice, int channel);
};

struct BoxOffsets {
  std::array<double, 8> x{}, y{}, z{};
};

struct BoxLocks {
  bool x = false, y = false, z = false;
};

// The offsets of the corners for one step. `row` holds the physical values of channels 1..N at
// row[1..N]; a slot without a channel, or with one above N, reads 0. Lock X clears the z
// offsets (the X slot moves along z), lock Y the x offsets, lock Z the y offsets.
BoxOffsets OffsetsForStep(const AnimationSettings& s, const double* row, int channelCount, BoxLocks locks);

struct BoxPoint {
  double x = 0, y = 0, z = 0;
};

// The eight corners: width along x, height along y, length along z, each moved by its offset.
std::array<BoxPoint, 8> BoxCorners(double width, double length, double height, const BoxOffsets& o);

// The twelve edges as pairs of corner numbers.
extern const std::array<std::array<int, 2>, 12> kBoxEdges;

// The speed of speed-slider position 1..10 (other positions keep `current`).
double SpeedForSlider(int position, double current);

// Playback position and speed. The position runs over 1..steps, where steps is the smaller of
// the record's step count and the samples the file holds, so that no read passes the file's
// end; the speed never drops below the slowest slider speed.
class PlaybackClock {
 public:
  static constexpr double kMinSpeed = 0.1;
  static constexpr double kMaxSpeed = 100.0;

  explicit PlaybackClock(std::int64_t recordSteps = 0, std::uint64_t fileSamples = 0);
  std::int64_t Steps() const { return m_steps; }
  double Position() const { return m_position; }
  double Speed() const { return m_speed; }
  std::int64_t Step() const { return static_cast<std::int64_t>(m_position); }

  // "Schneller" / "Langsamer": 5 faster while below the top speed, 5 slower while above 1.
  void Faster();
  void Slower();
  void SetSpeed(double speed);
  void SetPosition(std::int64_t step);
  // One frame of playback: the position moves by the speed and wraps to 1 at the end.
  std::int64_t Advance();

 private:
  std::int64_t m_steps;
  double m_position = 1.0;
  double m_speed = 1.0;
};

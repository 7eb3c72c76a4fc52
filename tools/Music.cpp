/*
 * Builds a Standard MIDI File (format 1, six tracks) for a looping piece from a score of sections
 * with one chord per bar, four-bar melody phrases and per-bar generators for drums, bass, pad and
 * arpeggio. Each Track collects events at absolute ticks with an order key, and Chunk sorts them
 * into delta-timed bytes. MakeMusicMidi sets up tempo and instruments, then walks Sections() while
 * a shared bar counter advances. It checks that the bars add up to kMusicBars before writing the
 * header and chunks. Velocities are varied by a hash of tick and voice, so every run gives the
 * same file.
 */
#include "tools/Music.h"

#include "formats/ByteOrder.h"
#include "tools/Noise.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zarven::tools {

namespace {

constexpr int kEighth = kMusicTicksPerQuarter / 2;
constexpr int kSixteenth = kMusicTicksPerQuarter / 4;
constexpr int kBar = kMusicTicksPerQuarter * 4;
// Tick of the piece's end: Chunk throws for any event after it and pads every track out to it.
constexpr int kEnd = kBar * kMusicBars;

// ---------------------------------------------------------------- the score

enum Chord { Am, F, C, G, Em, E };

struct ChordTones {
  int bass;    // root in the bass register
  int pad[3];  // voicing around middle C, moving little from chord to chord
  int arp[4];  // arpeggio tones
};
// Rows follow the Chord enum's order, because BassBar, PadBar and ArpBar index this table by the
// enum value.
constexpr ChordTones kChords[] = {
    /* Am */ {45, {57, 60, 64}, {69, 72, 76, 81}},
    /* F  */ {41, {57, 60, 65}, {65, 69, 72, 77}},
    /* C  */ {48, {55, 60, 64}, {67, 72, 76, 79}},
    /* G  */ {43, {55, 59, 62}, {67, 71, 74, 79}},
    /* Em */ {40, {55, 59, 64}, {64, 67, 71, 76}},
    /* E  */ {40, {56, 59, 64}, {64, 68, 71, 76}},
};

// Sections, bar by bar.
enum class Part { Intro, ThemeA, ThemeA2, Middle, Break, ThemeA3, Ending, Final };
struct Section {
  Part part;
  int bars;
  // Must hold exactly `bars` entries: MakeMusicMidi reads chords[i] for every i below bars without
  // a check.
  std::vector<Chord> chords;  // one per bar
};
const std::vector<Section>& Sections() {
  // Built once on first use; the bars add up to 4+8+8+8+4+8+3+1 = 44, and MakeMusicMidi throws
  // unless that equals kMusicBars.
  static const std::vector<Section> s = {
      {Part::Intro, 4, {Am, F, C, G}},
      {Part::ThemeA, 8, {Am, F, C, G, Am, F, G, Am}},
      {Part::ThemeA2, 8, {Am, F, C, G, Am, F, G, Am}},
      {Part::Middle, 8, {F, G, Em, Am, F, G, E, E}},
      {Part::Break, 4, {Am, F, C, G}},
      {Part::ThemeA3, 8, {Am, F, C, G, Am, F, G, Am}},
      {Part::Ending, 3, {F, G, E}},
      {Part::Final, 1, {Am}},
  };
  return s;
}

// Melody phrases: (MIDI note, length in eighths); note 0 is a rest. Four bars each.
struct Note {
  int pitch, eighths;
};
using Phrase = std::vector<Note>;
// Each phrase's eighths must total a multiple of 8 (PlayPhrase throws otherwise); here each
// chord's notes make 8, e.g. 2+1+1+2+1+1 for the first bar.
const Phrase kThemeOpening = {{76, 2}, {81, 1}, {79, 1}, {76, 2}, {74, 1}, {72, 1},           // Am
                              {72, 1}, {74, 1}, {76, 2}, {77, 1}, {76, 1}, {74, 1}, {72, 1},  // F
                              {76, 3}, {79, 1}, {84, 2}, {83, 1}, {79, 1},                    // C
                              {74, 4}, {71, 2}, {0, 2}};                                      // G
const Phrase kThemeAnswer = {{76, 2}, {81, 1}, {79, 1}, {76, 2}, {74, 1}, {72, 1},            // Am
                             {72, 1}, {74, 1}, {76, 2}, {77, 1}, {81, 1}, {79, 1}, {77, 1},   // F
                             {76, 1}, {74, 1}, {71, 2}, {79, 2}, {74, 2},                     // G
                             {69, 6}, {0, 2}};                                                // Am
const Phrase kThemeHighAnswer = {{81, 2}, {84, 1}, {83, 1}, {81, 2}, {79, 1}, {76, 1},        // Am
                                 {77, 2}, {76, 1}, {74, 1}, {72, 2}, {74, 1}, {76, 1},        // F
                                 {74, 1}, {76, 1}, {79, 2}, {83, 2}, {86, 2},                 // G
                                 {81, 6}, {0, 2}};                                            // Am
const Phrase kMiddle = {{81, 2}, {79, 1}, {77, 1}, {79, 2}, {81, 2},                          // F
                        {83, 2}, {81, 1}, {79, 1}, {74, 4},                                   // G
                        {79, 2}, {76, 1}, {79, 1}, {83, 2}, {79, 2},                          // Em
                        {81, 6}, {76, 2},                                                     // Am
                        {77, 2}, {81, 2}, {84, 2}, {81, 2},                                   // F
                        {83, 2}, {86, 2}, {83, 2}, {79, 2},                                   // G
                        {80, 3}, {76, 1}, {83, 2}, {80, 2},                                   // E
                        {83, 4}, {0, 2},  {76, 1}, {80, 1}};                                  // E, leading back to A
const Phrase kEnding = {{81, 1}, {79, 1}, {77, 1}, {76, 1}, {77, 2}, {81, 2},                 // F
                        {83, 1}, {81, 1}, {79, 1}, {77, 1}, {79, 2}, {83, 2},                 // G
                        {80, 2}, {83, 2}, {88, 4},                                            // E
                        {81, 4}, {0, 4}};  // Am, held, then silence before the loop

// ---------------------------------------------------------------- MIDI events

struct Event {
  int tick;
  // Putting note-offs first lets a note end and the same pitch start again on one tick without the
  // new note being cut off at once.
  int order;  // at the same tick: notes off (0) before controls (1) before notes on (2)
  std::vector<std::uint8_t> bytes;
};

class Track {
 public:
  // The channel is ORed into every status byte, so it must be 0 to 15; the name is a type 3 meta
  // event at tick 0.
  Track(int channel, const std::string& name) : channel_(channel) { Meta(0x03, name); }

  // Meta events are FF, type, variable-length size, data, and are always placed at tick 0 with the
  // control order.
  void Meta(int type, const std::string& data) {
    std::vector<std::uint8_t> b = {0xFF, static_cast<std::uint8_t>(type)};
    VarLen(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    events_.push_back({0, 1, b});
  }
  void Program(int program) { events_.push_back({0, 1, {Status(0xC0), static_cast<std::uint8_t>(program)}}); }
  void Control(int controller, int value) {
    events_.push_back({0, 1, {Status(0xB0), static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)}});
  }
  // Both the note-on and its note-off are queued here. The velocity is kept at 1 or above, since a
  // note-on with velocity 0 acts as a note-off.
  void NoteOn(int tick, int length, int pitch, int velocity) {
    velocity = std::clamp(velocity, 1, 127);
    events_.push_back({tick, 2, {Status(0x90), static_cast<std::uint8_t>(pitch), static_cast<std::uint8_t>(velocity)}});
    events_.push_back({tick + length, 0, {Status(0x80), static_cast<std::uint8_t>(pitch), 64}});
  }

  // The track chunk, ended at the piece's end so that every track has the same length.
  std::vector<std::uint8_t> Chunk() const {
    std::vector<Event> sorted = events_;
    // Stable sorting keeps insertion order among equal keys, so the tick-0 name, program and
    // control events stay in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    int now = 0;
    for (const Event& e : sorted) {
      // Only events strictly after kEnd fail; a note ending exactly at the end is allowed.
      if (e.tick > kEnd) throw std::logic_error("note beyond the end of the piece");
      VarLen(body, static_cast<std::uint32_t>(e.tick - now));
      now = e.tick;
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // Padding with a final delta to kEnd gives every track the same length, so all tracks loop
    // together.
    VarLen(body, static_cast<std::uint32_t>(kEnd - now));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
    formats::AppendBE32(chunk, static_cast<std::uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
  }

 private:
  std::uint8_t Status(int kind) const { return static_cast<std::uint8_t>(kind | channel_); }
  // Seven bits per byte, most significant group first, with the high bit set on all but the last
  // byte; e.g. 200 is written as 0x81 0x48. Five bytes hold any 32-bit value.
  static void VarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t buf[5];
    int n = 0;
    buf[n++] = static_cast<std::uint8_t>(v & 0x7F);
    while ((v >>= 7) != 0) buf[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(buf[--n]);
  }

  int channel_;
  std::vector<Event> events_;
};

// A little life in the dynamics, the same on every run.
int Humanise(int velocity, int tick, std::uint32_t voice) {
  // Hash modulo 9 gives 0 to 8, so the velocity moves by -4 to +4; different voices at the same
  // tick get different offsets.
  return velocity + static_cast<int>(Hash(static_cast<std::uint32_t>(tick), voice, 31337) % 9) - 4;
}

// The share of a note's length that it sounds for; a type of its own, so that it cannot trade
// places with the start tick.
struct Legato {
  double share;
};

// A note starting on a quarter boundary counted from the phrase start is accented. Its sounding
// length is truncated, e.g. a quarter note at share 0.9 sounds for 90 % of two eighths.
void PlayPhrase(Track& t, const Phrase& phrase, int start, Legato legato) {
  int tick = start, total = 0;
  for (const Note& n : phrase) {
    const int length = n.eighths * kEighth;
    if (n.pitch != 0) {
      const bool downbeat = (tick - start) % kMusicTicksPerQuarter == 0;
      t.NoteOn(tick, static_cast<int>(length * legato.share), n.pitch, Humanise(downbeat ? 104 : 92, tick, 1));
    }
    tick += length;
    total += n.eighths;
  }
  // Checked only after all notes are queued, so the exception still aborts the whole file.
  if (total % 8 != 0) throw std::logic_error("melody phrase does not fill whole bars");
}

// General MIDI percussion keys.
enum Drum {
  Kick = 36,
  Snare = 38,
  Clap = 39,
  ClosedHat = 42,
  LowTom = 45,
  OpenHat = 46,
  MidTom = 47,
  HighTom = 48,
  Crash = 49,
  TopTom = 50,
  Ride = 51
};

void Hit(Track& t, int tick, Drum d, int velocity) {
  // Each hit lasts half a sixteenth; the voice 10 + key gives each drum its own velocity
  // variation.
  t.NoteOn(tick, kSixteenth / 2, d, Humanise(velocity, tick, 10 + d));
}

void DrumBar(Track& t, int bar, Part part, bool first, bool last) {
  const int at = bar * kBar;
  auto step = [&](int s) { return at + s * kSixteenth; };
  // `first` and `last` refer to bars within the section; on a crash bar the closed hat on step 0
  // is left out below.
  if (first && part != Part::Intro) Hit(t, step(0), Crash, 110);
  if (part == Part::Final) {
    Hit(t, step(0), Kick, 120);
    return;
  }
  if (part == Part::Break) {  // half time on the ride
    for (int s = 0; s < 16; s += 2) Hit(t, step(s), Ride, s % 4 == 0 ? 84 : 66);
    Hit(t, step(0), Kick, 112);
    Hit(t, step(10), Kick, 96);
    Hit(t, step(8), Clap, 104);
    if (last)
      for (int s = 12; s < 16; ++s) Hit(t, step(s), Snare, 70 + 10 * (s - 12));
    return;
  }
  // `bar` counts from the start of the piece, so "bar < 2" means the intro's first two bars only
  // because Intro is the first section.
  const bool sparse = part == Part::Intro && bar < 2;  // the intro starts with kick and hats only
  for (int s = 0; s < 16; s += 2) {
    if (!(first && s == 0 && part != Part::Intro)) Hit(t, step(s), s == 14 ? OpenHat : ClosedHat, s % 4 == 0 ? 92 : 70);
  }
  if (sparse) {
    for (int s = 0; s < 16; s += 4) Hit(t, step(s), Kick, 108);
    return;
  }
  // The last bar of every section that reaches this point ends in a fill instead of the second
  // half of the groove.
  const bool fill = last;
  Hit(t, step(0), Kick, 118);
  // Odd bars add a pickup kick on the fourth sixteenth.
  if (bar % 2 == 1) Hit(t, step(3), Kick, 90);
  Hit(t, step(4), Snare, 108);
  if (!fill) {
    Hit(t, step(8), Kick, 112);
    Hit(t, step(10), Kick, 100);
    Hit(t, step(12), Snare, 110);
    return;
  }
  // Fill into the next section: snare roll falling over the toms.
  Hit(t, step(8), Kick, 112);
  Hit(t, step(8), Snare, 84);
  Hit(t, step(10), Snare, 92);
  Hit(t, step(11), Snare, 96);
  Hit(t, step(12), TopTom, 104);
  Hit(t, step(13), HighTom, 108);
  Hit(t, step(14), MidTom, 112);
  Hit(t, step(15), LowTom, 118);
}

void BassBar(Track& t, int bar, Chord chord, Part part) {
  const int at = bar * kBar;
  const int root = kChords[chord].bass;
  // As in DrumBar, this uses the global bar number, which matches the intro's first two bars only
  // while Intro comes first.
  if (part == Part::Intro && bar < 2) return;
  if (part == Part::Break) {
    t.NoteOn(at, kBar - kSixteenth, root, 96);
    return;
  }
  if (part == Part::Final) {
    t.NoteOn(at, kMusicTicksPerQuarter * 2, root, 112);
    t.NoteOn(at, kMusicTicksPerQuarter * 2, root - 12, 100);
    return;
  }
  // Semitone offsets above the root: 12 is the octave, 7 the fifth.
  constexpr int pattern[8] = {0, 0, 12, 0, 0, 12, 7, 12};  // driving eighths with octave jumps
  for (int i = 0; i < 8; ++i)
    t.NoteOn(at + i * kEighth, kEighth - 40, root + pattern[i], Humanise(i % 2 == 0 ? 108 : 92, at + i * kEighth, 2));
}

void PadBar(Track& t, int bar, Chord chord, Part part) {
  const int at = bar * kBar;
  // Final holds for half a bar; other bars end 10 ticks early so the next chord starts cleanly.
  const int length = part == Part::Final ? kMusicTicksPerQuarter * 2 : kBar - 10;
  for (int p : kChords[chord].pad) t.NoteOn(at, length, p, part == Part::Final ? 96 : 72);
}

void ArpBar(Track& t, int bar, Chord chord) {
  const int at = bar * kBar;
  constexpr int order[4] = {0, 1, 2, 3};
  // Sixteen sixteenths run through the four arpeggio tones upward, one cycle per beat with the
  // first tone accented.
  for (int i = 0; i < 16; ++i)
    t.NoteOn(at + i * kSixteenth, kSixteenth - 20, kChords[chord].arp[order[i % 4]],
             Humanise(i % 4 == 0 ? 80 : 64, at + i * kSixteenth, 3));
}

}  // namespace

std::vector<std::uint8_t> MakeMusicMidi() {
  Track tempo(0, "Zarven 3D");
  // The tempo event takes microseconds per quarter as three big-endian bytes, so the value must
  // fit in 24 bits.
  tempo.Meta(0x51, std::string{static_cast<char>((kMusicMicrosPerQuarter >> 16) & 0xFF),
                               static_cast<char>((kMusicMicrosPerQuarter >> 8) & 0xFF),
                               static_cast<char>(kMusicMicrosPerQuarter & 0xFF)});
  // Numerator 4, denominator as a power of two (2 means quarters), 24 MIDI clocks per click, 8
  // thirty-second notes per quarter.
  tempo.Meta(0x58, std::string{4, 2, 24, 8});  // 4/4

  // Channels and General MIDI programs (numbered from 0).
  Track lead(0, "Lead"), bass(1, "Bass"), pad(2, "Pad"), arp(3, "Arpeggio"), drums(9, "Drums");
  struct Setup {
    Track* track;
    int program, volume, pan, reverb;
  };
  for (const Setup& s : {Setup{&lead, 80, 74, 64, 40}, Setup{&bass, 38, 80, 64, 10}, Setup{&pad, 89, 58, 52, 70},
                         Setup{&arp, 81, 42, 84, 50}, Setup{&drums, 0, 88, 64, 30}}) {
    // Controllers 7, 10 and 91 are volume, pan and reverb send; channel 9 is the General MIDI
    // percussion channel, where program 0 is the standard kit.
    s.track->Program(s.program);  // drums: the standard kit
    s.track->Control(7, s.volume);
    s.track->Control(10, s.pan);
    s.track->Control(91, s.reverb);
  }

  int bar = 0;
  for (const Section& section : Sections()) {
    const int start = bar * kBar;
    switch (section.part) {
      case Part::ThemeA:
        PlayPhrase(lead, kThemeOpening, start, Legato{0.9});
        PlayPhrase(lead, kThemeAnswer, start + 4 * kBar, Legato{0.9});
        break;
      case Part::ThemeA2:
        PlayPhrase(lead, kThemeOpening, start, Legato{0.9});
        PlayPhrase(lead, kThemeHighAnswer, start + 4 * kBar, Legato{0.9});
        break;
      case Part::ThemeA3:
        PlayPhrase(lead, kThemeOpening, start, Legato{0.8});
        PlayPhrase(lead, kThemeHighAnswer, start + 4 * kBar, Legato{0.8});
        break;
      case Part::Middle: PlayPhrase(lead, kMiddle, start, Legato{0.95}); break;
      case Part::Ending: PlayPhrase(lead, kEnding, start, Legato{0.9}); break;
      default: break;
    }
    // The shared bar counter advances here, which is why each section's start tick is taken before
    // this loop.
    for (int i = 0; i < section.bars; ++i, ++bar) {
      const Chord chord = section.chords[static_cast<std::size_t>(i)];
      DrumBar(drums, bar, section.part, i == 0, i == section.bars - 1);
      BassBar(bass, bar, chord, section.part);
      PadBar(pad, bar, chord, section.part);
      if (section.part == Part::Intro || section.part == Part::Middle || section.part == Part::Break ||
          section.part == Part::ThemeA3)
        ArpBar(arp, bar, chord);
    }
  }
  if (bar != kMusicBars) throw std::logic_error("sections do not add up to the piece's length");

  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
  formats::AppendBE32(file, 6);  // the header's length
  formats::AppendBE16(file, 1);  // format 1: tracks played together
  // Must match the number of tracks written in the loop below.
  formats::AppendBE16(file, 6);  // tracks
  // The header's division: ticks per quarter note, the unit of every event tick.
  formats::AppendBE16(file, kMusicTicksPerQuarter);
  for (const Track* t : {&tempo, &lead, &bass, &pad, &arp, &drums}) {
    const auto chunk = t->Chunk();
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}

}  // namespace zarven::tools

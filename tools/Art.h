// The artwork of the two sprite sheets as pixel maps, one character a pixel.
//
// Soldier maps (20 x 20, the figure facing up):
//   .  black ground, transparent      e  black eye, opaque
//   B  blue body                      O  orange shield
//   D  dark grey helmet band          g  grey: face, studs, blade's left edge, bones
//   L  light grey: blade's right edge, bones
//   n  brown: boss, cracks, hilt      r  red: blood
//
// Fortress maps (40 x 40):
//   .  black ground or hole, transparent
//   1 2 3  stone (102), (111), (128)   L  light grey rim
//   o  olive courtyard                 v  olive spot
//   O  orange banner                   Y  yellow stripe, staff, shield
//   d  dark brown (108, 54, 0)         R  orange-red (255, 86, 4)
//   T  teal pole                       B  blue device
//   b c e  gate browns (128, 64, 0), (119, 60, 0), (106, 53, 0); d is the fourth
//   k  dark grey crack and rubble      m  (103, 103, 103) rubble
//   f  (242, 79, 0) ember
#pragma once

#include <cstdint>

namespace art {

struct Colour {
    uint8_t R, G, B;
};

// The colour of a map character; eye is set for the black pixels that stay opaque.
bool SoldierColour(char c, Colour& colour, bool& eye);
bool FortressColour(char c, Colour& colour);

using SoldierMap = const char* [20];
using FortressMap = const char* [40];

// The facing-up image of each pose.
extern SoldierMap Stand, StepA, StepB, SwingA, SwingB;
// The three death images, drawn upright.
extern SoldierMap Struck, Skeleton, SkeletonInBlood;
// The fortress intact, damaged, badly damaged and in ruins.
extern FortressMap Fortress[4];

}  // namespace art

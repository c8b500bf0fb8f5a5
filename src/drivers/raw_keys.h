#pragma once
// Raw key codes the keyboard drivers deliver. Characters 32..126 are
// themselves; the key layer turns these into internal key codes.
#include <cstdint>

#include "screen/driver.h"

namespace zel::raw {

inline constexpr std::uint16_t Backspace = 8;
inline constexpr std::uint16_t Tab = 9;  // big right
inline constexpr std::uint16_t Enter = 13;
inline constexpr std::uint16_t Esc = 27;
inline constexpr std::uint16_t Up = 128, Down = 129, Left = 130, Right = 131;
inline constexpr std::uint16_t PgUp = 132, PgDn = 133;
inline constexpr std::uint16_t BigLeft = 134, BigRight = 135;
inline constexpr std::uint16_t Home = 136, End = 137;
inline constexpr std::uint16_t CtrlBreak = kRawCtrlBreak;  // 138
inline constexpr std::uint16_t BackTab = 139;              // big left
inline constexpr std::uint16_t Del = 141;
inline constexpr std::uint16_t Help = 142, Edit = 143, Name = 144, Abs = 145, Goto = 146,
                               Window = 147, Query = 148, Table = 149, Calc = 150, Graph = 151,
                               Step = 152;
inline constexpr std::uint16_t AltA = 162, AltZ = 187;
// A typed character whose code page byte is b (128..255, or a graphic
// symbol 1..31 or 127) arrives as CharBase + b; the key layer may ignore it.
inline constexpr std::uint16_t CharBase = 256;
// A raw code that is no key at all (the key layer beeps at it).
inline constexpr std::uint16_t NotAKey = 0;

}  // namespace zel::raw

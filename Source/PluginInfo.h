// Who the effect is to the host: the registration values and the version and flag words.
//
// PluginDataEntryFunction, GlobalSetup and the PiPL resource all read them from here, so the
// three can never tell the host different things.
#pragma once

#include "AE_Effect.h"

namespace PluginInfo {

constexpr char kName[] = "Lumispan";
constexpr char kMatchName[] = "Orvane Lumispan";
constexpr char kCategory[] = "Orvane";
constexpr char kEntryPoint[] = "EffectMain";
constexpr A_long kKind = PF_PLUG_IN_KIND_EFFECT;  // 'eFKT'
constexpr A_long kApiVersion = PF_AE_PLUG_IN_VERSION;
constexpr A_long kApiSubversion = PF_AE_PLUG_IN_SUBVERS;
constexpr A_long kReservedInfo = 8;

// The maker's one-line notice, shown after the name and version in the About text. Spelt once as a
// literal: the string table's fixed-size entry can only be initialised from one.
#define LUMISPAN_NOTICE "Copyright 2026 Orvane."
constexpr char kNotice[] = LUMISPAN_NOTICE;

constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 0;
constexpr int kBugVersion = 0;
constexpr int kStage = PF_Stage_RELEASE;
constexpr int kBuild = 0;

// my_version, out_flags and out_flags2 as global set-up reports them.
constexpr A_u_long kVersion = PF_VERSION(kMajorVersion, kMinorVersion, kBugVersion, kStage, kBuild);

constexpr PF_OutFlags kOutFlags = PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_USE_OUTPUT_EXTENT |
                                  PF_OutFlag_PIX_INDEPENDENT | PF_OutFlag_CUSTOM_UI | PF_OutFlag_DEEP_COLOR_AWARE;

constexpr PF_OutFlags2 kOutFlags2 = PF_OutFlag2_I_USE_3D_CAMERA | PF_OutFlag2_I_USE_3D_LIGHTS |
                                    PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE |
                                    PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA |
                                    PF_OutFlag2_SUPPORTS_THREADED_RENDERING;

// The PiPL's own version of the effect API and the effect's info flags.
constexpr A_short kPiPLVersionMajor = 2;
constexpr A_short kPiPLVersionMinor = 0;
constexpr A_short kInfoFlags = 0;

static_assert(kVersion == 0x80600, "version word");
static_assert(kOutFlags == 0x2008450, "out_flags word");
static_assert(kOutFlags2 == 0x8801406, "out_flags2 word");

}  // namespace PluginInfo

// The host's project persistence for one instance: values by persistent id, arbitrary values in
// the effect's flat form, and the flat sequence record.
#include <cstdint>
#include <cstring>
#include <string>

#include "lumispan_host/Instance.h"

namespace lumispan::host {

namespace {

// Writes four bytes least significant first. The value goes through the unsigned type so negatives
// keep their bits; for example, -1 becomes FF FF FF FF.
void PutLong(std::vector<unsigned char>* bytes, A_long value) {
    const auto v = static_cast<A_u_long>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes->push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    }
}

// Reads four little-endian bytes starting at at, so the caller must ensure at + 4 is within bytes.
// Load does this with its size check.
A_long GetLong(const std::vector<unsigned char>& bytes, std::size_t at) {
    A_u_long v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<A_u_long>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return static_cast<A_long>(v);
}

// Copies the double's bit pattern and writes it as eight little-endian bytes, whatever the
// machine's byte order.
void PutDouble(std::vector<unsigned char>* bytes, double value) {
    std::uint64_t v = 0;
    std::memcpy(&v, &value, sizeof v);
    for (int shift = 0; shift < 64; shift += 8) {
        bytes->push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    }
}

// Reads only the first eight bytes. Load checks for exactly eight before calling.
double GetDouble(const std::vector<unsigned char>& bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= static_cast<std::uint64_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    }
    double value = 0.0;
    std::memcpy(&value, &v, sizeof value);
    return value;
}

// The size of a plain value's saved form; 0 for kinds that hold no plain value.
std::size_t PlainSize(PF_ParamType type) {
    // These sizes must match what Save writes for each kind: one long is 4, and a double or two
    // longs is 8.
    switch (type) {
        case PF_Param_POPUP:
        case PF_Param_SLIDER:
        case PF_Param_CHECKBOX:
        case PF_Param_ANGLE:
            return 4;
        case PF_Param_FLOAT_SLIDER:
        case PF_Param_POINT:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

// Values are keyed by each parameter's persistent uu.id, so they load by id and not by index.
// Index 0 is skipped.
PF_Err Instance::Save(SavedInstance* saved) {
    *saved = SavedInstance{};
    for (PF_ParamIndex i = 1; i < ParamCount(); ++i) {
        const PF_ParamDef& def = Param(i);
        SavedParam value;
        value.type = def.param_type;
        switch (def.param_type) {
            case PF_Param_POPUP:
                PutLong(&value.bytes, def.u.pd.value);
                break;
            case PF_Param_SLIDER:
                PutLong(&value.bytes, def.u.sd.value);
                break;
            case PF_Param_CHECKBOX:
                PutLong(&value.bytes, def.u.bd.value);
                break;
            case PF_Param_ANGLE:
                PutLong(&value.bytes, def.u.ad.value);
                break;
            case PF_Param_FLOAT_SLIDER:
                PutDouble(&value.bytes, def.u.fs_d.value);
                break;
            case PF_Param_POINT:
                PutLong(&value.bytes, def.u.td.x_value);
                PutLong(&value.bytes, def.u.td.y_value);
                break;
            case PF_Param_ARBITRARY_DATA:
                // A flattening failure ends the save at once, leaving saved holding only the
                // parameters before it.
                if (const PF_Err err = ArbitraryFlatten(i, &value.bytes)) {
                    return err;
                }
                break;
            default:
                continue;  // groups hold no value
        }
        // A second parameter with the same id overwrites the first.
        saved->params[def.uu.id] = value;
    }

    // Without sequence data, saved->sequence stays empty, which Load reads as nothing to restore.
    if (mSequenceData == nullptr) {
        return PF_Err_NONE;
    }
    // When the module supports it, the flattened copy comes from GetFlattenedSequenceData.
    // mLastFlattened is copied even if that call failed.
    if ((mModule.OutFlags2() & PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA) != 0) {
        const PF_Err err = GetFlattenedSequenceData();
        saved->sequence = mLastFlattened;
        return err;
    }
    // Otherwise the sequence data is flattened in place, copied, and set up again, so the instance
    // continues with usable unflat data. The resetup runs only after a successful flatten.
    PF_Err err = SequenceFlatten();
    if (err == PF_Err_NONE) {
        saved->sequence = SequenceBytes();
        err = SequenceResetup();
    }
    return err;
}

// Saved values whose ids are absent are skipped, and current values stay as they are. An error
// returns at once, so earlier parameters may already be changed.
PF_Err Instance::Load(const SavedInstance& saved) {
    for (PF_ParamIndex i = 1; i < ParamCount(); ++i) {
        PF_ParamDef& def = mParams[static_cast<std::size_t>(i)].def;
        const auto it = saved.params.find(def.uu.id);
        if (it == saved.params.end()) {
            continue;
        }
        const SavedParam& value = it->second;
        // A kind that differs from the saved one is treated as damage, rather than read with the
        // wrong layout.
        if (value.type != def.param_type) {
            return PF_Err_INTERNAL_STRUCT_DAMAGED;
        }
        if (def.param_type == PF_Param_ARBITRARY_DATA) {
            PF_Handle h = nullptr;
            // The saved bytes are unflattened into a new handle, which then replaces the
            // parameter's current value only on success.
            PF_Err err = ArbitraryUnflatten(i, value.bytes, &h);
            if (err == PF_Err_NONE) {
                err = ReplaceArbitraryValue(i, h);
            }
            if (err != PF_Err_NONE) {
                return err;
            }
            continue;
        }
        // This check keeps every read below in bounds. For example, a POINT with 8 bytes passes,
        // but one with 4 bytes returns PF_Err_INTERNAL_STRUCT_DAMAGED.
        if (PlainSize(def.param_type) == 0 || value.bytes.size() != PlainSize(def.param_type)) {
            return PF_Err_INTERNAL_STRUCT_DAMAGED;
        }
        switch (def.param_type) {
            case PF_Param_POPUP:
                def.u.pd.value = GetLong(value.bytes, 0);
                break;
            case PF_Param_SLIDER:
                def.u.sd.value = GetLong(value.bytes, 0);
                break;
            case PF_Param_CHECKBOX:
                def.u.bd.value = GetLong(value.bytes, 0);
                break;
            case PF_Param_ANGLE:
                def.u.ad.value = GetLong(value.bytes, 0);
                break;
            case PF_Param_FLOAT_SLIDER:
                def.u.fs_d.value = GetDouble(value.bytes);
                break;
            case PF_Param_POINT:
                def.u.td.x_value = GetLong(value.bytes, 0);
                def.u.td.y_value = GetLong(value.bytes, 4);
                break;
            default:
                break;
        }
    }
    // An empty saved sequence leaves the instance's sequence data as it is.
    if (saved.sequence.empty()) {
        return PF_Err_NONE;
    }
    // The flat bytes are opened as sequence data and then resetup is called to rebuild the working
    // form.
    OpenSequenceData(saved.sequence);
    return SequenceResetup();
}

}  // namespace lumispan::host

/*
 * Maps model kinds to their names and config.json keys through one table indexed by the enum
 * value.
 */
#include "app/model_kind.h"

#include <array>

namespace {

struct KindText
{
    const char* name;
    const char* configKey;
};

// Entry i belongs to the kind whose value is i, so the order must follow the enum; kind_from_name
// turns an index back into a kind.
constexpr std::array<KindText, 8> kindTexts = {{
    {"unet", "model"},
    {"llm", "llm"},
    {"diff", "diffusion-model"},
    {"vae", "vae"},
    {"lora", "loras"},
    {"ctrln", "control-net"},
    {"clipv", "clip_vision"},
    {"ipa", "ip-adapter"},
}};

bool known(ModelKind kind)
{
    // Keeps lookups inside the eight entries, both for unknown and for any other value cast to a
    // kind.
    return kind >= ModelKind::unet && kind < ModelKind::unknown;
}

const KindText& text_of(ModelKind kind)
{
    return kindTexts[static_cast<std::size_t>(kind)];
}

} // namespace

std::string kind_name(ModelKind kind)
{
    return known(kind) ? text_of(kind).name : "unknown";
}

ModelKind kind_from_name(std::string_view text)
{
    for (std::size_t i = 0; i < kindTexts.size(); ++i) {
        if (text == kindTexts[i].name)
            return static_cast<ModelKind>(i);
    }
    return ModelKind::unknown;
}

std::string kind_config_key(ModelKind kind)
{
    return known(kind) ? text_of(kind).configKey : "";
}

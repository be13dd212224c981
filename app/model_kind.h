// The kinds of model file: each names a sub-folder of the models folder and a
// key of the service's configuration.
#pragma once

#include <string>
#include <string_view>

// The value is what the catalog record holds; the names are the kinds' texts.
enum class ModelKind : int {
    unet = 0,
    llm = 1,
    diff = 2,
    vae = 3,
    lora = 4,
    ctrln = 5,
    clipv = 6,
    ipa = 7,
    unknown = 8,
};

// "unet", "llm", ...; "unknown" for 8 and for any value outside 0-7.
std::string kind_name(ModelKind kind);

// The kind whose text equals `text` exactly; unknown otherwise.
ModelKind kind_from_name(std::string_view text);

// The key under which config.json names a complete file of this kind ("model",
// "llm", "diffusion-model", ...); empty for unknown.
std::string kind_config_key(ModelKind kind);

// The kinds of model file: each names a sub-folder of the models folder and a
// key of the service's configuration.
#pragma once

#include <string>
#include <string_view>

enum ModelKind : int {
    Unet = 0,
    Llm = 1,
    Diff = 2,
    Vae = 3,
    Lora = 4,
    Ctrln = 5,
    Clipv = 6,
    Ipa = 7,
    Unknown = 8,
};

// "unet", "llm", ...; "unknown" for 8 and for any value outside 0-7.
std::string kind_name(ModelKind kind);

// The kind whose text equals `text` exactly; Unknown otherwise.
ModelKind kind_from_name(std::string_view text);

// The key under which config.json names a complete file of this kind ("model",
// "llm", "diffusion-model", ...); empty for Unknown.
std::string kind_config_key(ModelKind kind);

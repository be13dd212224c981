// Where the image-generation service keeps its models and its config.json, as its
// installation records them in the machine settings (BRAMO/Quelmo: "config",
// "models-root-path"). Both read the settings anew on every call.
#pragma once

#include <QString>

#include <string>

// The models folder as UTF-8 text, created when missing; empty when neither
// value is set or the file named by "config" cannot be read.
std::string models_root_path();

// The path of config.json: the "config" value, else the models folder's "/config.json".
QString config_file_path();

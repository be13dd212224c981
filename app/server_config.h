// The settings of the image-generation service: the "server" object of config.json.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

struct ServerConfig
{
    std::string default_model = "Z-Image-Turbo Q4_K";
    std::string listen_ip = "127.0.0.1";
    std::string lora_model_dir = "lora";
    double max_vram = -0.1;           // -x: x GB left to other applications; 0: none
    int listen_port = 1234;
    int free_after = 0;               // minutes; 0: never
    bool offload_to_cpu = true;
    bool delay_init = true;
    bool mmap = true;
    nlohmann::json extra;             // the "server" object as last read

    // A key of the wrong type keeps its default; the first such error is put into
    // `problem` when given. A value that is not an object gives the defaults.
    static ServerConfig from_json(const nlohmann::json& server, std::string* problem = nullptr);
    nlohmann::json to_json() const;
    void clear_extra();
};

/*
 * Converts the config.json "server" object to and from ServerConfig. from_json keeps the whole
 * object in extra and reads each known key on its own, so one bad key leaves the others read.
 * to_json starts from extra, so keys it does not know survive, and writes the known ones over it.
 * max-vram travels as text, converted without the process locale.
 */
#include "app/server_config.h"

#include "app/json_input.h"

#include <charconv>
#include <cstring>
#include <type_traits>

using nlohmann::json;

namespace {

// Only the first problem is kept; later ones are dropped.
void note(std::string* problem, const char* what)
{
    if (problem && problem->empty())
        *problem = what;
}

template <typename T>
void read_key(const json& server, const char* key, T& field, std::string* problem)
{
    const auto it = server.find(key);
    if (it == server.end())
        return;
    try {
        if constexpr (std::is_same_v<T, int>)
            check_number_range<int>(*it);
        field = it->get<T>();
    } catch (const json::exception& e) {
        note(problem, e.what());
    }
}

// strtod's reading (leading white space, the longest valid prefix, 0 when there
// is none) without its dependence on the process locale, which Qt sets from the
// environment: "-0.100000" must read the same under any LC_NUMERIC.
double leading_double(const std::string& text)
{
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first != last && std::strchr(" \t\n\v\f\r", *first))
        ++first;
    // from_chars takes no leading plus, so one is skipped, but not before a minus, because strtod
    // reads "+-1" as 0.
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-')
        ++first;
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc())
        return 0;
    return value;
}

// printf's "%f" in the C locale.
std::string fixed_six(double value)
{
    // 400 characters hold the largest double in fixed form, which is about 309 integer digits plus
    // six decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

} // namespace

ServerConfig ServerConfig::from_json(const json& server, std::string* problem)
{
    ServerConfig config;
    config.max_vram = 0;
    if (!server.is_object()) {
        note(problem, json_type_error(server, "object").what());
        return config;
    }
    config.extra = server;
    read_key(server, "default-model", config.default_model, problem);
    read_key(server, "listen-ip", config.listen_ip, problem);
    read_key(server, "listen-port", config.listen_port, problem);
    read_key(server, "offload-to-cpu", config.offload_to_cpu, problem);
    read_key(server, "mmap", config.mmap, problem);
    read_key(server, "free-after", config.free_after, problem);
    read_key(server, "delay-init", config.delay_init, problem);
    // max_vram does not keep its -0.1 default: an absent or unreadable key leaves the text empty,
    // and empty text reads as 0.
    std::string maxVram;
    read_key(server, "max-vram", maxVram, problem);
    config.max_vram = leading_double(maxVram);
    read_key(server, "lora-model-dir", config.lora_model_dir, problem);
    return config;
}

json ServerConfig::to_json() const
{
    json server = extra.is_object() ? extra : json::object();
    server["default-model"] = default_model;
    server["listen-ip"] = listen_ip;
    server["listen-port"] = listen_port;
    server["offload-to-cpu"] = offload_to_cpu;
    server["mmap"] = mmap;
    server["free-after"] = free_after;
    server["delay-init"] = delay_init;
    server["lora-model-dir"] = lora_model_dir;
    // A reservation too small for the text reads back as none: write it as none.
    const std::string vram = fixed_six(max_vram);
    // For example, -0.0000001 prints as "-0.000000", which reads back as zero, so the key is
    // erased; -0.1 gives "-0.100000".
    if (leading_double(vram) != 0)
        server["max-vram"] = vram;
    else
        server.erase("max-vram");
    return server;
}

void ServerConfig::clear_extra()
{
    // With extra null, to_json starts from an empty object and drops the keys it does not know.
    extra = nullptr;
}

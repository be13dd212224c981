// SHA-256 of a stream of bytes, fed piece by piece.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;

class Sha256
{
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, std::size_t size);
    // The digest of everything added; the hash then starts afresh.
    Digest result();
    // Forgets what was added.
    void reset();

private:
    evp_md_ctx_st* context;
};

#include "app/sha256.h"

#include <openssl/evp.h>

#include <new>

// OpenSSL's, not QCryptographicHash: it uses the processor's SHA instructions,
// several times as fast, which six downloads at disk speed need.
Sha256::Sha256() : context(EVP_MD_CTX_new())
{
    if (!context)
        throw std::bad_alloc();
    reset();
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(context);
}

void Sha256::add(const char* data, std::size_t size)
{
    EVP_DigestUpdate(context, data, size);
}

Sha256::Digest Sha256::result()
{
    Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest.data(), &length);
    reset();
    return digest;
}

void Sha256::reset()
{
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
}

/*
 * Opens the current user's default container on the base RSA provider, creating it when opening
 * fails, and makes sure it holds a signature key pair and a key-exchange key pair, generating
 * whichever is absent. CryptContext releases the handle when Prepare returns, and Prepare records
 * whether the context and both keys came through.
 */
#include "xml/KelKeyContainer.h"

#include <windows.h>
#include <wincrypt.h>

namespace {
// Releases the provider context on every path out.
class CryptContext {
public:
    CryptContext()
    {
        if (!CryptAcquireContextA(&provider_, nullptr, MS_DEF_PROV_A, PROV_RSA_FULL, 0) &&
            !CryptAcquireContextA(&provider_, nullptr, MS_DEF_PROV_A, PROV_RSA_FULL, CRYPT_NEWKEYSET)) {
            provider_ = 0;
        }
    }
    ~CryptContext()
    {
        if (provider_) CryptReleaseContext(provider_, 0);
    }
    CryptContext(const CryptContext&) = delete;
    CryptContext& operator=(const CryptContext&) = delete;

    HCRYPTPROV Get() const { return provider_; }

private:
    HCRYPTPROV provider_ = 0;
};

// The container's key of one kind, generated when it has none.
bool EnsureKey(HCRYPTPROV provider, DWORD keySpec)
{
    HCRYPTKEY key = 0;
    if (!CryptGetUserKey(provider, keySpec, &key)) {
        // Only a missing key (NTE_NO_KEY) leads to generation; any other lookup failure, or a
        // failed generation, yields false.
        if (static_cast<HRESULT>(GetLastError()) != NTE_NO_KEY || !CryptGenKey(provider, keySpec, 0, &key)) {
            return false;
        }
    }
    CryptDestroyKey(key);
    return true;
}
}  // namespace

bool CKelKeyContainer::Prepare()
{
    const CryptContext context;
    // Short-circuit: without a context neither key is checked, and a signature key that cannot be
    // had skips the key-exchange check.
    prepared_ = context.Get() && EnsureKey(context.Get(), AT_SIGNATURE) && EnsureKey(context.Get(), AT_KEYEXCHANGE);
    return prepared_;
}

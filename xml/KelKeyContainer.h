#pragma once
#include "action/KelSingleton.h"

// The current user's default CryptoAPI key container, made ready once when the
// module comes up (created, with signature and key-exchange key pairs, where
// missing). Only the outcome is kept; the file classes do not use it.
class CKelKeyContainer : public CKelSingleton<CKelKeyContainer> {
public:
    // Runs the preparation and stores its outcome.
    bool Prepare();
    bool IsPrepared() const { return prepared_; }

private:
    bool prepared_ = false;
};

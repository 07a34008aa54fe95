#pragma once

namespace Fenwaro::Data::Resources {

// Told how a resource-list check of ZelvakResourceManager ended; exactly one of the two is called per
// accepted check. Owned by the caller, which must outlive the check (the data-sync scene).
class ZelvakResourceListUpdateListener {
public:
    virtual ~ZelvakResourceListUpdateListener() = default;
    // The stored list is the published one (it was already, or it has just been saved).
    virtual void onResourceListUpdateCompleted() = 0;
    // The version or the list could not be fetched, checked or saved; the stored version is unchanged.
    virtual void onResourceListUpdateFailed() = 0;
};

}  // namespace Fenwaro::Data::Resources

#pragma once

// The host application's busy indicator and the store's review page. Main thread.
namespace Fenwaro::Platform {

// The host's busy indicator over the game; a host without it does nothing.
void showIndicator();
void hideIndicator();

// Opens the game's page in the platform's store (URL::StoreReviewURL()).
void showReview();

}  // namespace Fenwaro::Platform

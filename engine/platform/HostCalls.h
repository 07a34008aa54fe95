#pragma once

#include <string_view>

// The calls the game makes into the host application's Java side: class, static method, JNI signature
// and what the call gives when the host does not answer it. The Java package is a build setting shared
// with the host application.
#ifndef FENWARO_HOST_PACKAGE
#define FENWARO_HOST_PACKAGE "org/fenwaro/app"
#endif

namespace engine::host {

struct StringCall {
    std::string_view className, method, signature, fallback;
};
struct IntCall {
    std::string_view className, method, signature;
    int fallback;
};
struct VoidCall {
    std::string_view className, method, signature;
};

inline constexpr std::string_view kPlatformUtilsClass = FENWARO_HOST_PACKAGE "/PlatformUtils";
inline constexpr std::string_view kCppBinderClass = FENWARO_HOST_PACKAGE "/CppBinder";

inline constexpr StringCall kGetAppVersion{kPlatformUtilsClass, "getAppVersion", "()Ljava/lang/String;", ""};
inline constexpr IntCall kGetAppVersionCode{kPlatformUtilsClass, "getAppVersionCode", "()I", -1};
inline constexpr StringCall kGetOSVersion{kPlatformUtilsClass, "getOSVersion", "()Ljava/lang/String;", ""};
inline constexpr StringCall kGetDeviceInfo{kPlatformUtilsClass, "getDeviceInfo", "()Ljava/lang/String;", ""};
// 0 means no connection; 1 mobile 3G, 2 Wi-Fi, 3 LTE, 4 WiMAX.
inline constexpr IntCall kGetNetworkState{kPlatformUtilsClass, "getNetworkState", "()I", 0};
inline constexpr StringCall kGenerateUUID{kPlatformUtilsClass, "generateUUID", "()Ljava/lang/String;", ""};
// One argument: the address.
inline constexpr VoidCall kOpenURL{kPlatformUtilsClass, "openURL", "(Ljava/lang/String;)V"};
inline constexpr VoidCall kShowIndicator{kCppBinderClass, "showIndicator", "()V"};
inline constexpr VoidCall kHideIndicator{kCppBinderClass, "hideIndicator", "()V"};
// The game asks for a review by opening the store page with openURL; a host with a native review
// prompt may answer this instead.
inline constexpr VoidCall kShowReview{kCppBinderClass, "showReview", "()V"};

}  // namespace engine::host

#pragma once

#include <string_view>

// The app's companion Java class and the static methods the game calls on it through the
// engine's JavaBridge, with their JNI descriptors. The desktop answers them with
// DesktopLumoUtils.
class LumoUtilsMethods {
public:
    struct Method {
        std::string_view name;
        std::string_view signature;
    };

    static constexpr std::string_view kClassName = "LumoUtils";

    static constexpr Method kGetMobileId{"getMobileId", "()Ljava/lang/String;"};
    static constexpr Method kGetVersion{"getVersion", "()Ljava/lang/String;"};
    static constexpr Method kSetClipboard{"setClipboard", "(Ljava/lang/String;)V"};
    static constexpr Method kAppShare{"appShare", "(Ljava/lang/String;)V"};
    static constexpr Method kSkipMarket{"skipMarket", "()V"};
    static constexpr Method kToSystemDate{"toSystemDate", "(J)Ljava/lang/String;"};
};

/*
 * Answers the static calls that DeviceUtils sends through the JavaBridge: install registers a
 * provider, and callStaticMethod compares the method name and signature with the known ones and
 * runs the matching service. Text answers come back as values, calls without a result as
 * std::monostate, and an unknown method as std::nullopt. Pages are opened with the function given
 * to install, which must be callable.
 */
#include "device/DesktopLumoUtils.h"

#include <cstdint>
#include <memory>
#include <random>
#include <utility>

#include "config/BuildConfig.h"
#include "device/LumoUtilsMethods.h"
#include "engine/app/View.h"
#include "engine/network/UrlEncoding.h"
#include "engine/platform/Device.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Settings.h"

namespace {

using Methods = LumoUtilsMethods;
using engine::JavaValue;

bool is(const Methods::Method& expected, std::string_view method, std::string_view signature) {
    return expected.name == method && expected.signature == signature;
}

std::string randomHexIdentifier() {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::random_device entropy;
    std::string identifier;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = entropy();
        for (int digit = 0; digit < 8; ++digit) {
            // Takes the lowest four bits first, so a word of 0x1234abcd is written as "dcba4321";
            // four words of eight digits give the 32.
            identifier.push_back(kDigits[bits & 0xFu]);
            bits >>= 4;
        }
    }
    return identifier;
}

// Without an installed view the text is dropped, and the caller gets no sign of it.
void setClipboard(const std::string& text) {
    if (engine::View::hasCurrent()) {
        engine::View::current().setClipboardText(text);
    }
}

}  // namespace

void DesktopLumoUtils::install(UrlOpener openUrl) {
    engine::JavaBridge::registerProvider(std::string(Methods::kClassName),
                                         std::make_shared<DesktopLumoUtils>(std::move(openUrl)));
}

bool DesktopLumoUtils::openInBrowser(const std::string& url) {
    return engine::View::hasCurrent() && engine::View::current().openURL(url);
}

std::optional<JavaValue> DesktopLumoUtils::callStaticMethod(std::string_view method,
                                                            std::string_view signature,
                                                            std::span<const JavaValue> arguments) {
    if (is(Methods::kGetMobileId, method, signature)) {
        return mobileId();
    }
    if (is(Methods::kGetVersion, method, signature)) {
        return std::string(config::kAppVersion);
    }
    if (is(Methods::kSetClipboard, method, signature)) {
        // The index is not checked, so the matched signature must come with its argument; std::get
        // throws if the value is of another type.
        setClipboard(std::get<std::string>(arguments[0]));
        return std::monostate();
    }
    if (is(Methods::kAppShare, method, signature)) {
        openUrl_(shareUrl(std::get<std::string>(arguments[0])));
        return std::monostate();
    }
    if (is(Methods::kSkipMarket, method, signature)) {
        openUrl_(std::string(config::kStorePageUrl));
        return std::monostate();
    }
    if (is(Methods::kToSystemDate, method, signature)) {
        return engine::Device::formatLocalDate(std::get<std::int64_t>(arguments[0]));
    }
    return std::nullopt;
}

std::string DesktopLumoUtils::mobileId() {
    engine::Settings& settings = *engine::Settings::getInstance();
    std::string identifier = settings.getString(kMobileIdKey);
    // An empty value counts as no identifier yet, so a new one is made and stored.
    if (identifier.empty()) {
        identifier = randomHexIdentifier();
        settings.setString(kMobileIdKey, identifier);
        settings.flush();
    }
    return identifier;
}

std::string DesktopLumoUtils::shareUrl(std::string_view message) {
    const std::string link(config::kShareLink);
    // A link that already has a query is continued with &, any other starts one with ?. The
    // message is percent-encoded so that an & or # in it cannot end the parameter.
    const char separator = link.find('?') == std::string::npos ? '?' : '&';
    return link + separator + "text=" + engine::UrlEncoding::percentEncoded(message);
}

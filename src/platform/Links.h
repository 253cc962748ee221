#pragma once
// Build settings: every link the game opens or posts. A build can replace any of them
// without a code change, e.g. -DPALMORA_STORE_URL='"https://..."' in CMAKE_CXX_FLAGS.

#ifndef PALMORA_SITE_URL
#define PALMORA_SITE_URL "https://palmora.example/"
#endif
#ifndef PALMORA_DEVELOPER_URL
#define PALMORA_DEVELOPER_URL "https://palmora.example/apps/"
#endif
#ifndef PALMORA_STORE_URL
#define PALMORA_STORE_URL "https://palmora.example/store/palmora"
#endif
#ifndef PALMORA_SHARE_URL
#define PALMORA_SHARE_URL "https://palmora.example/dl"
#endif
// The social network's web share page; the URL-encoded message follows it.
#ifndef PALMORA_SHARE_INTENT_URL
#define PALMORA_SHARE_INTENT_URL "https://twitter.com/intent/tweet?text="
#endif

#include <array>
#include <string>

namespace platform::links {

inline constexpr const char* kSite = PALMORA_SITE_URL;            // the maker's web site
inline constexpr const char* kDeveloperPage = PALMORA_DEVELOPER_URL;  // the maker's page in the store
inline constexpr const char* kStorePage = PALMORA_STORE_URL;      // this app's page in the store
inline constexpr const char* kShareLink = PALMORA_SHARE_URL;      // the link inside a posted message
inline constexpr const char* kShareIntent = PALMORA_SHARE_INTENT_URL;

// The social pages behind the credits' portrait buttons, in the order the credits list them.
struct CreditLink {
    const char* role;
    const char* url;
};
inline constexpr std::array<CreditLink, 4> kCredits{{
    {"planning", "https://palmora.example/credits/planning"},
    {"design", "https://palmora.example/credits/design"},
    {"program", "https://palmora.example/credits/program"},
    {"sound", "https://palmora.example/credits/sound"},
}};

// The text posted with a screenshot: the title's post carries the share link, the play
// screen's the store page.
inline std::string shareMessage(const char* link = kShareLink) {
    return std::string("沖スロ好きに大好評！\nスロアプリ 「PALMORA」\nDL→") + link + "\n\n#スロアプリ #沖スロ";
}

}  // namespace platform::links

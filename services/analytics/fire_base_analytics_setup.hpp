#pragma once
// Brings the mobile service SDK up in the main scene and offers the crash-reporting and
// dynamic-link operations; keeps a bounded in-memory log of what it did.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/component.hpp"
#include "engine/sdk/firebase.hpp"

namespace Zumbalo::Ovilo::Detail {

class InvalidOperationException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

struct ReceivedDynamicLinkEventArgs {
    std::string url;
};

class FireBaseAnalyticsSetup : public engine::Component {
  public:
    std::string logText;
    engine::sdk::DependencyStatus dependencyStatus = engine::sdk::DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;
    std::string kDynamicLinksDomain = "https://zumbalo.page.link";

    static constexpr std::size_t kMaxLogSize = 16382;
    static constexpr const char* kInvalidDomain = "THIS_IS_AN_INVALID_DOMAIN";

    bool FirebaseInitialized() const { return firebaseInitialized; }
    void SetFirebaseInitialized(bool v) { firebaseInitialized = v; }

    void Awake() override { StartUp(); }
    void OnDisable() override { StopListeningForLinks(); }

    void DebugLog(const std::string& s);
    // The newest line of logText, without its line feed (automation scripts read it).
    std::string LastLogLine() const;
    void ResetAnalyticsData();
    void ThrowUncaughtException();
    void LogCaughtException();
    void WriteCustomLog(const std::string& s);
    void SetCustomKey(const std::string& key, const std::string& value);
    void SetUserID(const std::string& id);
    void OnDynamicLink(const void* sender, const ReceivedDynamicLinkEventArgs& args);

    engine::sdk::links::DynamicLinkComponents CreateDynamicLinkComponents() const;
    std::string CreateAndDisplayLongLink();
    using ShortLink = std::shared_ptr<engine::sdk::links::ShortLinkResult>;
    ShortLink CreateAndDisplayShortLinkAsync();
    ShortLink CreateAndDisplayShortLinkAsync(const engine::sdk::links::DynamicLinkOptions& options);
    ShortLink CreateAndDisplayUnguessableShortLinkAsync();
    // For bound events, which call operations without results.
    void LongLinkOp() { CreateAndDisplayLongLink(); }
    void ShortLinkOp() { CreateAndDisplayShortLinkAsync(); }
    void UnguessableShortLinkOp() { CreateAndDisplayUnguessableShortLinkAsync(); }

    // Deep-link target, fallbacks and placeholders the links are built with.
    static constexpr const char* kDeepLink = "https://zumbalo.example/abrir";
    static constexpr const char* kAppIdentifier = "com.zumbalo.app";
    static constexpr const char* kFallbackUrl = "https://zumbalo.example/descargar";
    static constexpr const char* kImageUrl = "https://zumbalo.example/img/zumbalo.png";

  private:
    void StartUp();
    void InitializeFirebase();
    void StopListeningForLinks();

    engine::Event<const std::string&>::Token linkToken_ = 0;
    bool listening_ = false;
};

}  // namespace Zumbalo::Ovilo::Detail

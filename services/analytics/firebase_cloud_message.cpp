#include "services/analytics/firebase_cloud_message.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace messaging = engine::sdk::messaging;

void FirebaseCloudMessage::Subscribe() {
    // Without a connection there is nothing to listen to, and we do not come back for it.
    if (!world().device().networkReachable()) return;
    engine::Handle<FirebaseCloudMessage> self(this);
    messaging::SubscribeToTokens([self](const std::string& token) {
        if (auto* me = self.Get()) me->OnTokenReceived(nullptr, token);
    });
    messaging::SubscribeToMessages([self](const messaging::Message& m) {
        if (auto* me = self.Get()) me->OnMessageReceived(nullptr, m);
    });
}

// The token identifies the device: it is never written anywhere.
void FirebaseCloudMessage::OnTokenReceived(const void*, const std::string&) {
    engine::log::Info("Received Registration Token");
}

void FirebaseCloudMessage::OnMessageReceived(const void*, const messaging::Message& e) {
    engine::log::Info("Received a new message from: {}", e.from);
}

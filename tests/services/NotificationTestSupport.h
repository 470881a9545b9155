#pragma once
// Shared by the reminder tests: a profile in a scratch folder, a small plan
// read from text, a clock the test sets, and a service that records what the
// controller asked of it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/storage/Profile.h"
#include "profile/UtilGame.h"
#include "services/LocalNotifications.h"
#include "services/NotificationDataMulti.h"
#include "services/SampleNotificationController.h"

namespace horde::test {

// Three days: day 0 one slot 3 hours after the launch (id 10), day 1 one slot
// at 19:00 with three texts (id 20), day 2 two slots at 12:00 and 20:00 (id 30).
inline constexpr const char* kSmallPlan = R"({"days": [
  {"id": 10, "languages": [
    {"language": "english", "times": [{"timePush": 3, "titles": ["Back soon"], "messages": ["The horde waits"]}]},
    {"language": "vietnamese", "times": [{"timePush": 3, "titles": ["Sắp quay lại"], "messages": ["Bầy quái chờ"]}]}]},
  {"id": 20, "languages": [
    {"language": "english", "times": [{"timePush": 19, "titles": ["T1", "T2", "T3"], "messages": ["M1", "M2", "M3"]}]},
    {"language": "vietnamese", "times": [{"timePush": 19, "titles": ["VT1", "VT2", "VT3"],
                                          "messages": ["VM1", "VM2", "VM3"]}]}]},
  {"id": 30, "languages": [
    {"language": "english", "times": [{"timePush": 12, "titles": ["Noon"], "messages": ["Lunch run"]},
                                      {"timePush": 20, "titles": ["Night"], "messages": ["Night run"]}]},
    {"language": "vietnamese", "times": [{"timePush": 12, "titles": ["Trưa"], "messages": ["Chơi trưa"]},
                                         {"timePush": 20, "titles": ["Đêm"], "messages": ["Chơi đêm"]}]}]}
]})";

inline NotificationDataMulti ReadPlan(const char* text) {
    NotificationDataMulti plan;
    auto errors = NotificationDataMulti::Read(DataFile::Parse("data/notifications.json", text), plan);
    for (const DataError& e : errors)
        ADD_FAILURE() << e.ToString();
    return plan;
}

inline LocalDateTime At(const char* text) {
    auto t = ParseLocalDateTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(LocalDateTime{});
}

// Whole calendar days from `from`'s date to `to`'s.
inline int DaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    LocalDateTime a{from.year, from.month, from.day}, b{to.year, to.month, to.day};
    return int((ToWallSeconds(b) - ToWallSeconds(a)) / 86400);
}

// Keeps every call, and nothing else: two sends under one id stay two.
class RecordingService final : public NotificationService {
public:
    void SendNotification(const NotificationRequest& request) override {
        calls.push_back("send " + std::to_string(request.id));
        sent.push_back(request);
    }
    void CancelAllNotifications() override { calls.push_back("cancel all"); }
    void CancelNotification(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    void BeginChanges() override { calls.push_back("begin"); }
    void EndChanges() override { calls.push_back("end"); }
    std::vector<std::string> calls;
    std::vector<NotificationRequest> sent;
};

class NotificationFixture : public testing::Test {
protected:
    void SetUp() override {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(dir.Path() / "profile").Ok());
    }
    void TearDown() override { (void)Profile::Close(); }

    std::filesystem::path ScheduleFile() const { return dir.Path() / "profile" / LocalNotificationService::kFileName; }
    LocalClock Clock() {
        return [this] { return now; };
    }
    // A controller made at `when`, as a launch makes it, scheduling into `service`.
    SampleNotificationController* Make(NotificationService& service, LocalDateTime when, std::uint64_t seed = 7,
                                       bool testNotify = false) {
        now = when;
        random.SetSeed(seed);
        return GameObject::Create("SampleNotificationController")
            ->AddComponent<SampleNotificationController>(NotificationSetup{
                .service = &service, .plan = &plan, .clock = Clock(), .random = &random, .isTestNotify = testNotify});
    }
    // One launch with the local service over the profile's schedule file, as a
    // new process would open it; what is pending after it.
    std::vector<PendingNotification> Launch(LocalDateTime when, std::uint64_t seed = 7) {
        now = when;
        LocalNotificationService service(ScheduleFile(), Clock());
        Make(service, when, seed);
        return service.Pending();
    }
    // One launch into a recording service: every request, in order.
    std::vector<NotificationRequest> LaunchRecorded(LocalDateTime when, std::uint64_t seed = 7) {
        RecordingService service;
        Make(service, when, seed);
        return service.sent;
    }
    int DayCounter() const {
        return Profile::Settings().GetInt(SampleNotificationController::KEY_NOTIFICATION_DAY, -1);
    }
    std::string FirstLaunchText() const {
        return Profile::Settings().GetString(SampleNotificationController::KEY_NOTIFICATION_DAY_FIRST, "(none)");
    }

    ScratchDir dir;
    Engine engine;
    NotificationDataMulti plan = ReadPlan(kSmallPlan);
    LocalDateTime now;
    Random random;
};

inline std::map<int, PendingNotification> ById(const std::vector<PendingNotification>& pending) {
    std::map<int, PendingNotification> out;
    for (const PendingNotification& p : pending)
        out[p.id] = p;
    return out;
}

} // namespace horde::test

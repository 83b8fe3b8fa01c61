// What the wire finds out about a device the owner may not open: its owner,
// group and mode from the device itself, and where the user stands with the
// group from the account databases and the process, here a table in their
// place, so that no device of root's or group of the machine is needed.
#include "erase_link/posix/port_inquiry.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace tavrel {
namespace {

// Accounts as a table: the names it knows, the groups the database lists the
// user in, and those the session has.
struct AccountTable final : Accounts {
    std::map<uid_t, std::string> users;
    std::map<gid_t, std::string> groups;
    std::set<gid_t> listed;
    std::set<gid_t> session;

    std::string UserName(uid_t user) const override {
        const auto found = users.find(user);
        return found != users.end() ? found->second : "uid " + std::to_string(user);
    }
    std::string GroupName(gid_t group) const override {
        const auto found = groups.find(group);
        return found != groups.end() ? found->second : "gid " + std::to_string(group);
    }
    bool UserListedIn(gid_t group) const override { return listed.count(group) != 0; }
    bool SessionHas(gid_t group) const override { return session.count(group) != 0; }
};

// A file standing in for a device node, removed at the end.
class StandIn {
public:
    StandIn()
        : path_((std::filesystem::temp_directory_path() / ("tavrel-device-" + std::to_string(getpid()))).string()) {
        std::ofstream(path_).put('\n');
    }
    ~StandIn() { std::remove(path_.c_str()); }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    const std::string& Path() const { return path_; }
    struct stat Status() const {
        struct stat file {};
        stat(path_.c_str(), &file);
        return file;
    }

private:
    std::string path_;
};

TEST(DeviceAccessOf, TellsTheOwnerGroupModeAndWhereTheUserStandsWithTheDevicesGroup) {
    const StandIn device;
    const struct stat file = device.Status();
    const gid_t otherGroup = file.st_gid + 1;
    const struct {
        const char* what;
        mode_t mode;
        std::set<gid_t> listed, session;
        bool userInGroup, sessionInGroup;
    } cases[] = {
        {"not in the group", 0600, {}, {}, false, false},
        {"in another group only", 0620, {otherGroup}, {otherGroup}, false, false},
        {"added, not logged in again", 0660, {file.st_gid}, {}, true, false},
        {"in it, session and all", 0660, {file.st_gid}, {file.st_gid}, true, true},
        {"the session has it, the database not (sg, newgrp)", 0640, {}, {file.st_gid}, false, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(device.Path().c_str(), c.mode), 0);
        AccountTable accounts;
        accounts.users = {{file.st_uid, "root"}};
        accounts.groups = {{file.st_gid, "uucp"}, {otherGroup, "dialout"}};
        accounts.listed = c.listed;
        accounts.session = c.session;
        const DeviceAccess access = DeviceAccessOf(device.Path(), accounts);
        EXPECT_TRUE(access.known) << c.what;
        EXPECT_EQ(access.owner, "root") << c.what;
        EXPECT_EQ(access.group, "uucp") << c.what;
        EXPECT_EQ(access.mode, static_cast<unsigned>(c.mode)) << c.what;
        EXPECT_EQ(access.userInGroup, c.userInGroup) << c.what;
        EXPECT_EQ(access.sessionInGroup, c.sessionInGroup) << c.what;
    }
}

TEST(DeviceAccessOf, ADeviceThatCannotBeLookedAtIsNotKnown) {
    const DeviceAccess access = DeviceAccessOf("/nonexistent/tavrel-test-port");
    EXPECT_FALSE(access.known);
    EXPECT_EQ(access.group, "");
}

// The system's own accounts, on what this process is sure of: its own user
// and groups, and a group nobody has.
TEST(SystemAccounts, KnowThisProcesssUserAndGroups) {
    const Accounts& accounts = SystemAccounts();
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(accounts.UserName(getuid()), user->pw_name);
    EXPECT_TRUE(accounts.UserListedIn(user->pw_gid)) << "the user's own group counts";
    EXPECT_TRUE(accounts.SessionHas(getegid()));
    std::vector<gid_t> supplementary(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    const int got = getgroups(static_cast<int>(supplementary.size()), supplementary.data());
    supplementary.resize(static_cast<std::size_t>(std::max(got, 0)));
    for (const gid_t g : supplementary) EXPECT_TRUE(accounts.SessionHas(g)) << g;
    if (const group* own = getgrgid(getgid())) {
        EXPECT_EQ(accounts.GroupName(getgid()), own->gr_name);
    }

    gid_t unused = 3999999;
    while (getgrgid(unused) != nullptr) ++unused;
    EXPECT_EQ(accounts.GroupName(unused), std::to_string(unused));
    EXPECT_FALSE(accounts.UserListedIn(unused));
    EXPECT_FALSE(accounts.SessionHas(unused));
}

}  // namespace
// The system's console and its virtual consoles by their numbers, whatever
// their nodes are called; the serial ports beside them (4:64 is ttyS0) and
// pseudo-terminals are not.
TEST(SystemsConsole, IsKnownByItsDeviceNumber) {
    const struct {
        unsigned major, minor;
        bool console;
    } cases[] = {{5, 1, true},   {4, 0, true},   {4, 1, true},    {4, 63, true}, {4, 64, false},
                 {4, 65, false}, {5, 0, false},  {5, 2, false},   {136, 3, false}, {188, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsTheSystemsConsole(c.major, c.minor), c.console) << c.major << ":" << c.minor;
    }
}

}  // namespace tavrel

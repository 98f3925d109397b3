/*
 * Pins the default values of the battle tuning records and the way the asset database hands them
 * out. Plain tests construct records directly, while the content tests register the game types and
 * then look records up by name. The reload test writes its own content folder and changes a record
 * file while a handle to it is held.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameTypes.h"
#include "battle/ParametrsAttack.h"
#include "battle/ParametrsBot.h"
#include "battle/ParametrsPlayer.h"
#include "battle/ParametrsProgress.h"
#include "battle/ParametrsShipCore.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentError.h"
#include "support/TestWorld.h"

namespace {

TEST(TuningRecords, FreshRecordsHoldTheDefaults) {
    ParametrsAttack a;
    EXPECT_FLOAT_EQ(a.DistanceToAttack, 60);
    EXPECT_FLOAT_EQ(a.DelayBetweenAttack, 1);
    EXPECT_FLOAT_EQ(a.DelayCheckDistance, 0.1f);
    EXPECT_FLOAT_EQ(a.AngleAttack, 30);
    ParametrsBot b;
    EXPECT_EQ(std::vector<int>({b.StartHealth, b.Damage, b.Bot0, b.Bot1, b.Bot2}), std::vector<int>({100, 10, 25, 35, 50}));
    ParametrsPlayer p;
    EXPECT_EQ(p.KeyLevel, "LevelPlayer");
    EXPECT_EQ(std::vector<int>({p.StartHealth, p.StartDamage, p.PercentUpgrade, p.IntervalNewModel,
                                p.PriceFirstUpgrade, p.PriceNextUpgrade}),
              std::vector<int>({100, 10, 20, 5, 100, 150}));
    ParametrsProgress g;
    EXPECT_EQ(g.KeyCurrentLevel, "CurrentLevel");
    EXPECT_EQ(g.KeyPassedLevel, "PassedLevel");
    ParametrsShipCore s;
    // Only the product is fixed here, so the two values may change together as long as they stay
    // reciprocal.
    EXPECT_FLOAT_EQ(s.Speed * s.Height, 1.f);
    EXPECT_FLOAT_EQ(s.Scatter, 2);
}

TEST(TuningRecords, LevelGoalsWithDefaults) {
    ParametrsProgress g;
    // The goal starts at three ships for level 0 and has grown by eight at level 4.
    EXPECT_EQ(g.NumberShipsForLevel(0), 3);
    EXPECT_EQ(g.NumberShipsForLevel(4), 11);
}

class TuningContent : public ::testing::Test {
protected:
    TuningContent() { bs::registerGameTypes(); }
    bs::test::TestWorld world;
};

TEST_F(TuningContent, RecordsAreSharedByReference) {
    auto& db = bs::AssetDatabase::instance();
    auto a = db.get<ParametrsPlayer>("ParametrsPlayer");
    auto b = db.get<ParametrsPlayer>("ParametrsPlayer");
    ASSERT_TRUE(a);
    // Comparing addresses and not values shows that both look-ups give the same record, so a
    // change to it reaches every holder.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_TRUE(db.get<ParametrsAttack>("ParametrsAttackPlayer"));
    EXPECT_TRUE(db.get<ParametrsAttack>("ParametrsAttackBot"));
    EXPECT_TRUE(db.get<ParametrsBot>("ParametrsBot"));
    EXPECT_TRUE(db.get<ParametrsProgress>("ParametrsProgress"));
    EXPECT_TRUE(db.get<ParametrsShipCore>("ParametrsShipCore"));
}

TEST_F(TuningContent, AskingForTheWrongRecordTypeIsAnError) {
    // The record exists under this name, but as a ParametrsBot; the mismatch must throw and not
    // come back as an empty result.
    EXPECT_THROW(bs::AssetDatabase::instance().loadDataAsset("ParametrsBot", typeid(ParametrsPlayer)), bs::ContentError);
}

TEST(TuningReload, ReloadUpdatesEveryUser) {
    bs::registerGameTypes();
    // This first world only lends its data directory. The content has to be on disk before the
    // second world is created with it.
    bs::test::TestWorld probe;
    const std::string dir = probe.dataDir() + "/content";
    std::filesystem::create_directories(dir + "/tuning");
    std::ofstream(dir + "/build.json") << R"({"scenes":[]})";
    // StartHealth is left out on purpose: a field missing from the file must keep its default of
    // 100.
    std::ofstream(dir + "/tuning/Bots.json") << R"({"type":"ParametrsBot","Damage":12})";
    bs::test::TestWorld::Options o;
    o.contentDir = dir;
    bs::test::TestWorld world(o);
    auto rec = bs::AssetDatabase::instance().get<ParametrsBot>("Bots");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->Damage, 12);
    EXPECT_EQ(rec->StartHealth, 100);
    std::ofstream(dir + "/tuning/Bots.json") << R"({"type":"ParametrsBot","Damage":20})";
    EXPECT_TRUE(bs::AssetDatabase::instance().reloadDataAsset("Bots"));
    // `rec` was fetched before the file changed and is not fetched again, so the reload has to
    // update the existing record in place.
    EXPECT_EQ(rec->Damage, 20);
}

}  // namespace

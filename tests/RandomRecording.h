// A game played at random and written as the recorder writes one: runs of
// ticks, the events, and the hash after every hundredth tick. The replay's
// tests seek in such recordings, and the seek benchmark in an hour of one.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/script/ScriptFormat.h"
#include "app/session/GameState.h"
#include "app/session/UnitKorvane.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/RandomPlayer.h"

class RandomScriptTable final : public Table {
public:
    RandomScriptTable(const PictureAssets& assets, int64_t length) : form_(client_, assets), length_(length) {
        form_.FormCreate();
    }

    const World& Look() const override { return form_.world; }
    void Down(int32_t x, int32_t y) override { form_.Image1MouseDown(x, y), Event("down", x, y); }
    void Move(int32_t x, int32_t y) override { form_.Image1MouseMove(x, y), Event("move", x, y); }
    void Up(int32_t x, int32_t y) override { form_.Image1MouseUp(x, y), Event("up", x, y); }
    void Key(char key) override {
        if (key < '!' || key > '~') return;  // what a recording cannot hold
        form_.FormKeyPress(key);
        EndRun();
        text_ << "key " << key << '\n';
    }
    void Ticks(int32_t n) override {
        for (int32_t i = 0; i < n && !Over(); i++) {
            form_.Timer1Timer();
            run_++;
            if (++ticks_ % 100 == 0) {
                EndRun();
                text_ << "hash " << HashText(StateHash(form_.State)) << '\n';
            }
        }
    }
    bool Over() const override { return ticks_ >= length_; }

    std::string Text() {
        EndRun();
        return text_.str();
    }

private:
    void Event(const char* name, int32_t x, int32_t y) {
        EndRun();
        text_ << name << ' ' << x << ' ' << y << '\n';
    }
    void EndRun() {
        if (run_ > 0) text_ << "tick " << run_ << '\n';
        run_ = 0;
    }

    WindowlessClientArea client_;
    TForm1 form_;
    int64_t length_;
    int64_t ticks_ = 0, run_ = 0;
    std::ostringstream text_;
};

inline std::string RandomRecording(const PictureAssets& assets, uint64_t seed, int64_t ticks) {
    Dice dice(seed);
    RandomPlayer player(dice);
    RandomScriptTable writer(assets, ticks);
    player.Play(writer);
    return writer.Text();
}

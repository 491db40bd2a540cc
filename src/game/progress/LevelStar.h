#pragma once

namespace App {

struct LevelStar {
    int star = 0;  // 0..3
};

}  // namespace App

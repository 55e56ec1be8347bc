#include <gtest/gtest.h>

#include "layers/Layer.h"

TEST(Layer, NewLayerIsBlank80x50) {
    Layer l;
    EXPECT_EQ(l.width, 80);
    EXPECT_EQ(l.cellCount, 4000);
    EXPECT_EQ(l.byteSize, 8000);
    EXPECT_EQ(l.keyAttr, -1.0f);
}

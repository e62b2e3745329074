#pragma once
// The nine den meat stocks, three per animal scene, side by side: which scene and meat kind each
// one holds and the key it keeps its amount under. The feeding zone of a stock lays meat down through
// the body sensor's give and stop operations of its kind; the catcher counts what arrives.

struct DenMeatStockTraits {
    const char* scene;  // "Lion", "Croc" or "Bear"
    int kind;           // the body sensor's meat kind: 0 first, 1 second, 2 third
    const char* key;    // the stored amount; only this stock reads or writes it
};

inline constexpr DenMeatStockTraits kZebraStock{.scene = "Lion", .kind = 0, .key = "GrowMeatAmount"};
inline constexpr DenMeatStockTraits kOstrichStock{.scene = "Lion", .kind = 1, .key = "ostrichGrowMeatAmount"};
inline constexpr DenMeatStockTraits kBuffaloStock{.scene = "Lion", .kind = 2, .key = "buffaloGrowMeatAmount"};
inline constexpr DenMeatStockTraits kZebraStockCroc{.scene = "Croc", .kind = 0, .key = "GrowMeatAmountCroc"};
inline constexpr DenMeatStockTraits kOstrichStockCroc{.scene = "Croc", .kind = 1, .key = "ostrichGrowMeatAmountCroc"};
inline constexpr DenMeatStockTraits kBuffaloStockCroc{.scene = "Croc", .kind = 2, .key = "buffaloGrowMeatAmountCroc"};
inline constexpr DenMeatStockTraits kMeatType1StockBear{.scene = "Bear", .kind = 0, .key = "growMeatType1AmountBear"};
inline constexpr DenMeatStockTraits kMeatType2StockBear{.scene = "Bear", .kind = 1, .key = "growMeatType2AmountBear"};
inline constexpr DenMeatStockTraits kMeatType3StockBear{.scene = "Bear", .kind = 2, .key = "growMeatType3AmountBear"};

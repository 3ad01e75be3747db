#pragma once
// The two use actions the hero's survival answers itself: eating from the
// belt and the belt's medicine (bandages, the chief's horn, ...).
class MealUses {
public:
    virtual ~MealUses() = default;
    virtual void eat(int item) = 0;
    virtual void use_medicine(int item) = 0;
};

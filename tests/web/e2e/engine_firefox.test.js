// The core journeys in Firefox.
'use strict';

const { launchFirefox } = require('../support/engines/firefox');
const { coreJourneys } = require('../support/journeys');

coreJourneys('firefox', launchFirefox);
